/*
 * Reads and writes the current player's element of a tinyxml2 profiles document. Most getters find
 * their child element, creating it with a default when it is absent, and bring what they read into
 * a range the game can use. Most setters write the element and then save the whole document. The
 * element pointer is taken again whenever the document's current profile changes; this also
 * empties the cached upgrade levels and bumps their version. The owner receives gems, mode and
 * screen mode after a profile switch, supplies level counts and upgrade ids, and hears of save
 * failures once until a save succeeds.
 */
#include "Game/Data/PlayerProfile.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/Profiles.h"
#include "Game/Data/DifficultyMode.h"
#include "Game/Data/ProfileOwner.h"
#include "Game/Data/XmlAttributes.h"

using xml_attributes::ChildOrNew;
using xml_attributes::NewFirstChild;
using xml_attributes::ReadBool;
using xml_attributes::ReadFloat;
using xml_attributes::ReadInt;
using xml_attributes::TextEquals;
using xml_attributes::WriteBool;
using xml_attributes::WriteFloat;

namespace {

constexpr int kSchemaVersion = 4;
// Upgrade levels use -1 for none bought and -2 for an id the stored upgrades lack;
// getLastOpenLevel returns -2 when the owner gives a negative level count.
constexpr int kNoUpgrade = -1;
constexpr int kUnknownUpgrade = -2;
constexpr int kNoEpisodeRow = -2;

// Sums done in long long are brought back into int range, so 2147483000 gems plus 1000 stores
// 2147483647 instead of wrapping.
int ClampToInt(long long value) {
  return static_cast<int>(
      std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string Utf8(const base::WString& text) { return base::ToNarrow(text, base::kEncodingUtf8); }

// Returns the first child of that name the predicate accepts, or nullptr; later duplicates are
// never reached.
template <class Match>
tinyxml2::XMLElement* FindChild(tinyxml2::XMLElement& parent, const char* name, Match match) {
  for (tinyxml2::XMLElement* child = parent.FirstChildElement(name); child; child = child->NextSiblingElement(name))
    if (match(*child)) return child;
  return nullptr;
}

tinyxml2::XMLElement* FindById(tinyxml2::XMLElement& parent, const char* name, int id) {
  return FindChild(parent, name, [id](const tinyxml2::XMLElement& child) { return ReadInt(child, "id") == id; });
}

tinyxml2::XMLElement* FindByName(tinyxml2::XMLElement& parent, const char* name, const std::string& utf8) {
  return FindChild(parent, name,
                   [&utf8](const tinyxml2::XMLElement& child) { return TextEquals(child, "name", utf8); });
}

// Event flags are attributes event0, event1 and so on of the episodeVisited element, alongside the
// visit counts.
std::string EventFlagName(int flag) { return "event" + std::to_string(flag); }

// Episode 2 is stored as episode2h in hardcore and as episode2n in every other mode, so easy,
// normal and hard share one count.
std::string EpisodeVisitedName(int episode, int mode) {
  return "episode" + std::to_string(episode) + (mode == kHardcoreMode ? 'h' : 'n');
}

float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

// The element must be taken before the names are read and the schema is fixed; what fixSchema adds
// here is not saved by the constructor.
PlayerProfile::PlayerProfile(file::Profiles& profiles, ProfileOwner& owner) : profiles_(profiles), owner_(owner) {
  // Before the first load the document has no current profile.
  if (!profiles_.GetCurrentProfile()) profiles_.Load();
  takeCurrentElement();
  refreshProfileNames();
  fixSchema();
}

// Every switch of profile passes through here. The cached upgrade levels belong to the old
// element, so they are dropped, and the version changes so that readers recompute.
void PlayerProfile::takeCurrentElement() {
  element_ = profiles_.GetCurrentProfile();
  upgradeLevels_.clear();
  ++upgradeLevelsVersion_;
}

tinyxml2::XMLElement& PlayerProfile::child(const char* name) { return ChildOrNew(*element_, name); }

// displayName_ set here is replaced by refreshProfileNames at the end, and it becomes empty when
// the document holds a single profile. The save runs before the owner reads gems, mode and
// tutorial state from the new element.
void PlayerProfile::selectProfile(const base::WString& name) {
  displayName_ = name;
  profiles_.SetCurrentProfile(name);
  takeCurrentElement();
  save();
  owner_.setWalletGems(getGems());
  owner_.setDifficultyMode(getMode());
  owner_.loadTutorialState();
  // The profile asks for the other screen mode.
  if (getFullscreen() == owner_.isWindowed()) owner_.switchScreenMode();
  refreshProfileNames();
}

// The volumes are read from the profile current before the switch, and are carried over only when
// that was the unnamed player's. A new profile made from a named one reads its volumes as 1 the
// first time they are asked for.
void PlayerProfile::createProfile(const base::WString& name) {
  const bool fromUnnamedPlayer = isUnnamedPlayers();
  const float music = getMusicVolume();
  const float sound = getSoundVolume();
  // The screen mode comes along by itself: the new profile starts in the
  // mode the window is in.
  selectProfile(name);
  // selectProfile does not fix the schema, so the new element gets levels and towers here; they
  // are written to disk by the volume setters or by the next save.
  fixSchema();
  if (!fromUnnamedPlayer) return;
  setMusicVolume(music);
  setSoundVolume(sound);
}

// True when the current element is the document's first profile; an empty document never matches.
bool PlayerProfile::isUnnamedPlayers() {
  const std::vector<base::WString> names = profiles_.GetProfileNames();
  return !names.empty() && profiles_.FindProfile(names.front()) == element_;
}

void PlayerProfile::renameCurrentProfile(const base::WString& name) {
  profiles_.RenameCurrentProfile(name);
  profiles_.SetCurrentProfile(name);
  // Another profile of that name comes first and is the document's choice.
  takeCurrentElement();
  save();
  refreshProfileNames();
}

// The document deletes by name: the first profile of that name must be the
// current one, and never the unnamed player's, which keeps the progress made
// before any name was given.
void PlayerProfile::deleteCurrentProfile() {
  // FindProfile by displayName_ must return this very element, so an empty name, or an earlier
  // profile of the same name, stops the delete.
  if (isUnnamedPlayers() || profiles_.FindProfile(displayName_) != element_) {
    QL_LOG(u"Only a named profile of its own is deleted; '%s' is kept\n").AddArg(displayName_);
    return;
  }
  profiles_.DeleteProfile(displayName_);
  const std::vector<base::WString> names = profiles_.GetProfileNames();
  // The first named profile, or the one the document chose when none is left.
  selectProfile(names.size() >= 2 ? names[1] : profiles_.GetCurrentProfileName());
}

// For example, names {first, A, B} give names_ {A, B}, and names {first} give an empty list and an
// empty display name.
void PlayerProfile::refreshProfileNames() {
  const std::vector<base::WString> names = profiles_.GetProfileNames();
  // The first profile is the unnamed player's.
  names_.assign(names.begin() + (names.empty() ? 0 : 1), names.end());
  displayName_ = names.size() == 1 ? base::WString() : profiles_.GetCurrentProfileName();
}

// child creates each element only when it is absent; the version attribute is overwritten on every
// call.
void PlayerProfile::fixSchema() {
  child("levels");
  child("towers");
  element_->SetAttribute("version", kSchemaVersion);
}

// A success clears saveFailureTold_, so the next failure is told again. The not-on-disk notice is
// told when first seen and is rearmed once a save reaches the disk.
void PlayerProfile::save() {
  if (profiles_.Save() == QL_OK) {
    saveFailureTold_ = false;
    if (const std::optional<file::SaveFailure>& notOnDisk = profiles_.GetSaveNotOnDisk()) {
      if (!std::exchange(saveNotOnDiskTold_, true)) owner_.tellSaveNotOnDisk(*notOnDisk);
    } else {
      saveNotOnDiskTold_ = false;
    }
    // A last-good-copy failure that TakeUntoldLastGoodCopyFailure returns is passed on at each
    // successful save.
    if (const std::optional<file::SaveFailure> notKept = profiles_.TakeUntoldLastGoodCopyFailure())
      owner_.tellLastGoodCopyNotKept(*notKept);
    return;
  }
  // exchange returns the old flag, so only the first failure of a run of failures reaches the
  // owner.
  if (std::exchange(saveFailureTold_, true)) return;
  owner_.tellSaveFailed(profiles_.GetSaveFailure());
}

// A profile without gems gets amount 0 written but not saved; a negative stored amount reads as 0.
int PlayerProfile::getGems() {
  bool created = false;
  tinyxml2::XMLElement& gems = ChildOrNew(*element_, "gems", &created);
  if (created) gems.SetAttribute("amount", 0);
  return std::max(0, ReadInt(gems, "amount"));
}

void PlayerProfile::setGems(int amount) {
  child("gems").SetAttribute("amount", std::max(0, amount));
  save();
}

// The sum is widened so that adding 10 to INT_MAX clamps instead of overflowing; a negative n
// lowers the purse, and setGems floors the result at 0.
void PlayerProfile::addGems(int n) { setGems(ClampToInt(static_cast<long long>(getGems()) + n)); }

bool PlayerProfile::spendGems(int n) {
  const int gems = getGems();
  // A negative n is refused so that spending can never raise the purse.
  if (n < 0 || gems < n) return false;
  setGems(gems - n);
  return true;
}

// Out-of-range stored values, such as 7 or -1, read as 0 without being rewritten.
int PlayerProfile::getMode() {
  bool created = false;
  tinyxml2::XMLElement& mode = ChildOrNew(*element_, "mode", &created);
  if (created) mode.SetAttribute("v", 0);
  const int value = ReadInt(mode, "v");
  return value >= 0 && value <= kHardcoreMode ? value : 0;
}

// The value is not checked here; getMode maps an out-of-range value to 0 on reading.
void PlayerProfile::setMode(int mode) {
  child("mode").SetAttribute("v", mode);
  save();
}

// A missing volume element is created at full volume, 1, without a save.
float PlayerProfile::getVolume(const char* element) {
  bool created = false;
  tinyxml2::XMLElement& volume = ChildOrNew(*element_, element, &created);
  if (created) WriteFloat(volume, "v", 1.0f);
  return ClampVolume(ReadFloat(volume, "v"));
}

void PlayerProfile::setVolume(const char* element, float volume) {
  WriteFloat(child(element), "v", ClampVolume(volume));
  save();
}

float PlayerProfile::getMusicVolume() { return getVolume("music"); }
float PlayerProfile::getSoundVolume() { return getVolume("sound"); }
void PlayerProfile::setMusicVolume(float volume) { setVolume("music", volume); }
void PlayerProfile::setSoundVolume(float volume) { setVolume("sound", volume); }

// A profile without fs takes the window's current mode, so its first read in selectProfile causes
// no switch.
bool PlayerProfile::getFullscreen() {
  bool created = false;
  tinyxml2::XMLElement& fullscreen = ChildOrNew(*element_, "fs", &created);
  if (created) WriteBool(fullscreen, "v", !owner_.isWindowed());
  return ReadBool(fullscreen, "v");
}

void PlayerProfile::setFullscreen(bool fullscreen) {
  WriteBool(child("fs"), "v", fullscreen);
  save();
}

// Reads without creating anything: a profile with no tutorial element has the tutorial available.
bool PlayerProfile::isTutorialAvailable() {
  const tinyxml2::XMLElement* tutorial = element_->FirstChildElement("tutorial");
  return !tutorial || ReadBool(*tutorial, "avail");
}

void PlayerProfile::setTutorialAvailable(bool available) {
  WriteBool(child("tutorial"), "avail", available);
  save();
}

// A new param is inserted into the tutorial element with value 0 and saved, so later reads find
// it.
int PlayerProfile::getTutorialParam(const base::WString& name) {
  const std::string utf8 = Utf8(name);
  tinyxml2::XMLElement& tutorial = tutorialElement();
  if (const tinyxml2::XMLElement* param = FindByName(tutorial, "param", utf8)) return ReadInt(*param, "v");
  tinyxml2::XMLElement& param = NewFirstChild(tutorial, "param");
  param.SetAttribute("name", utf8.c_str());
  param.SetAttribute("v", 0);
  save();
  return 0;
}

void PlayerProfile::setTutorialParam(const base::WString& name, int value) {
  // Runs first so that the param exists before the FindByName result is dereferenced; a new param
  // is saved twice.
  getTutorialParam(name);
  FindByName(tutorialElement(), "param", Utf8(name))->SetAttribute("v", value);
  save();
}

// A newly made tutorial element is marked available, matching how isTutorialAvailable reads a
// missing one.
tinyxml2::XMLElement& PlayerProfile::tutorialElement() {
  bool created = false;
  tinyxml2::XMLElement& tutorial = ChildOrNew(*element_, "tutorial", &created);
  if (created) WriteBool(tutorial, "avail", true);
  return tutorial;
}

// A step the profile lacks reads as new: writing it in changes nothing worth
// a save of its own, and a script of many steps would save once for each.
int PlayerProfile::getTutorialStepState(int id) {
  tinyxml2::XMLElement& tutorial = tutorialElement();
  if (const tinyxml2::XMLElement* step = FindById(tutorial, "step", id)) return ReadInt(*step, "state");
  tinyxml2::XMLElement& step = NewFirstChild(tutorial, "step");
  step.SetAttribute("id", id);
  step.SetAttribute("state", 0);
  return 0;
}

void PlayerProfile::setTutorialStepState(int id, int state) {
  // getTutorialStepState creates the step when it is absent, so the lookup below finds it; setting
  // a step to its current state writes nothing.
  if (getTutorialStepState(id) == state) return;
  FindById(tutorialElement(), "step", id)->SetAttribute("state", state);
  save();
}

bool PlayerProfile::getEventFlag(int flag) {
  const tinyxml2::XMLElement* visited = element_->FirstChildElement("episodeVisited");
  return visited && ReadBool(*visited, EventFlagName(flag).c_str());
}

void PlayerProfile::setEventFlag(int flag) {
  WriteBool(child("episodeVisited"), EventFlagName(flag).c_str(), true);
  save();
}

int PlayerProfile::getEpisodeVisited(int episode, int mode) {
  const tinyxml2::XMLElement* visited = element_->FirstChildElement("episodeVisited");
  return visited ? std::max(0, ReadInt(*visited, EpisodeVisitedName(episode, mode).c_str())) : 0;
}

void PlayerProfile::setEpisodeVisited(int episode, int mode, int count) {
  tinyxml2::XMLElement* visited = element_->FirstChildElement("episodeVisited");
  if (!visited) visited = element_->InsertNewChildElement("episodeVisited");
  visited->SetAttribute(EpisodeVisitedName(episode, mode).c_str(), count);
  save();
}

// storeLevelResult stores this on the profile element itself; a negative stored value reads as 0.
int PlayerProfile::getLastEpisode() { return std::max(0, ReadInt(*element_, "lastEpisode")); }

// Sums the stars of every child of levels, whatever its name and mode. Negative stars add nothing,
// and the long long total is clamped before it is returned.
int PlayerProfile::getStarCount(int episode) {
  const tinyxml2::XMLElement* levels = element_->FirstChildElement("levels");
  if (!levels) return 0;
  long long stars = 0;
  for (const tinyxml2::XMLElement* level = levels->FirstChildElement(); level; level = level->NextSiblingElement()) {
    if (episode == -1 || ReadInt(*level, "episode") == episode) stars += std::max(0, ReadInt(*level, "stars"));
  }
  return ClampToInt(stars);
}

// A linear search on n, episode and mode. A missing entry is created in levels without a save, so
// even a plain read of an unplayed level adds an entry.
tinyxml2::XMLElement* PlayerProfile::findLevelElement(int episode, int level, int mode) {
  tinyxml2::XMLElement& levels = child("levels");
  for (tinyxml2::XMLElement* entry = levels.FirstChildElement("level"); entry; entry = entry->NextSiblingElement()) {
    if (ReadInt(*entry, "n") == level && ReadInt(*entry, "episode") == episode && ReadInt(*entry, "mode") == mode)
      return entry;
  }
  tinyxml2::XMLElement& entry = NewFirstChild(levels, "level");
  entry.SetAttribute("n", level);
  entry.SetAttribute("episode", episode);
  entry.SetAttribute("mode", mode);
  return &entry;
}

// Reading creates the entry when it is absent; stars are floored at 0, and the other fields are
// returned as stored.
LevelResult PlayerProfile::getLevelResult(int episode, int level, int mode) {
  const tinyxml2::XMLElement& entry = *findLevelElement(episode, level, mode);
  LevelResult result;
  result.kills = ReadInt(entry, "kills");
  result.combo = ReadInt(entry, "combo");
  result.healthBonus = ReadInt(entry, "healthBonus");
  result.stars = std::max(0, ReadInt(entry, "stars"));
  result.gems = ReadInt(entry, "gems");
  result.high = ReadInt(entry, "high");
  result.mode = ReadInt(entry, "mode");
  return result;
}

int PlayerProfile::countStarredLevels(int episode, int mode, int levelCount) {
  const tinyxml2::XMLElement* levels = element_->FirstChildElement("levels");
  if (!levels) return 0;
  // The first entry of a level is the one read and written; later copies
  // in a damaged file do not count.
  std::set<int> seen;
  int starred = 0;
  for (const tinyxml2::XMLElement* entry = levels->FirstChildElement("level"); entry;
       entry = entry->NextSiblingElement()) {
    if (ReadInt(*entry, "episode") != episode || ReadInt(*entry, "mode") != mode) continue;
    const int level = ReadInt(*entry, "n");
    // With levelCount 5, two entries with n=2 count at most once, through the first of them, and
    // n=7 is skipped as out of range.
    if (level < 0 || level >= levelCount || !seen.insert(level).second) continue;
    if (ReadInt(*entry, "stars") > 0) ++starred;
  }
  return starred;
}

// combo, kills, healthBonus and gems take the new run's values, while high and stars keep the
// better of old and new. The only save comes through addGems, which writes all of this.
void PlayerProfile::storeLevelResult(int episode, int level, int mode, const LevelResult& result) {
  tinyxml2::XMLElement& entry = *findLevelElement(episode, level, mode);
  entry.SetAttribute("combo", result.combo);
  entry.SetAttribute("kills", result.kills);
  entry.SetAttribute("healthBonus", result.healthBonus);
  entry.SetAttribute("gems", result.gems);
  // The total is clamped into int before the comparison, so a stored high of 900 and a new total
  // of 700 keeps 900.
  entry.SetAttribute("high", std::max(ReadInt(entry, "high"), ClampToInt(result.getTotalScore())));
  entry.SetAttribute("stars", std::max(ReadInt(entry, "stars"), result.stars));
  element_->SetAttribute("lastEpisode", episode);
  addGems(result.gems);
}

// Returns the first level with zero stars; each lookup creates missing entries. Stars {3,1,0,0}
// give 2, four levels all starred give 3, and a count of 0 gives -1, so isLevelOpen opens no
// level.
int PlayerProfile::getLastOpenLevel(int episode, int mode) {
  const int count = mode == kHardcoreMode ? owner_.getHardcoreLevelCount(episode) : owner_.getLevelCount(episode);
  if (count < 0) return kNoEpisodeRow;
  for (int level = 0; level < count; ++level) {
    if (getLevelResult(episode, level, mode).stars == 0) return level;
  }
  return count - 1;
}

bool PlayerProfile::isLevelOpen(int episode, int level, int mode) { return level <= getLastOpenLevel(episode, mode); }

// Scans from the last episode down and stops at the first unlocked one. It keeps that episode's
// last level with stars in the owner's mode, even past a level without stars. With no unlocked
// episode the LevelPlace stays default-constructed.
LevelPlace PlayerProfile::getFurthestProgress() {
  LevelPlace furthest;
  for (int episode = owner_.getEpisodeCount() - 1; episode >= 0; --episode) {
    if (!owner_.isEpisodeUnlocked(episode)) continue;
    furthest.episode = episode;
    const int mode = owner_.getDifficultyMode();
    const int count = owner_.getLevelCount(episode);
    for (int level = 0; level < count; ++level) {
      if (getLevelResult(episode, level, mode).stars > 0) furthest.level = level;
    }
    break;
  }
  return furthest;
}

bool PlayerProfile::isHardcore() { return owner_.getDifficultyMode() == kHardcoreMode; }

// Hardcore plays without upgrades, so -1 is returned without reading the profile.
int PlayerProfile::getUpgradeLevel(int upgradeId) {
  return isHardcore() ? kNoUpgrade : getStoredUpgradeLevel(upgradeId);
}

// A newly created upgrades element gets one entry per shop id, each at level -1; an existing one
// is returned untouched.
tinyxml2::XMLElement& PlayerProfile::upgradesElement() {
  bool created = false;
  tinyxml2::XMLElement& upgrades = ChildOrNew(*element_, "upgrades", &created);
  if (!created) return upgrades;
  for (const int id : owner_.getUpgradeIds()) {
    tinyxml2::XMLElement& upgrade = NewFirstChild(upgrades, "upgrade");
    upgrade.SetAttribute("id", id);
    upgrade.SetAttribute("level", kNoUpgrade);
  }
  return upgrades;
}

// The cache holds -1 before the element is read. An id missing from the profile therefore gives -2
// the first time and -1 from the cache afterwards. A profile without upgrades gets the element
// built and saved.
int PlayerProfile::getStoredUpgradeLevel(int upgradeId) {
  if (const auto cached = upgradeLevels_.find(upgradeId); cached != upgradeLevels_.end()) return cached->second;
  upgradeLevels_[upgradeId] = kNoUpgrade;
  if (!element_->FirstChildElement("upgrades")) {
    upgradesElement();
    save();
    return kNoUpgrade;
  }
  const tinyxml2::XMLElement* upgrade = FindById(child("upgrades"), "upgrade", upgradeId);
  if (!upgrade) return kUnknownUpgrade;
  // Below -1 nothing is bought either.
  return upgradeLevels_[upgradeId] = std::max(kNoUpgrade, ReadInt(*upgrade, "level"));
}

// The cache and version change before the document does; an id the upgrades element lacks gets a
// new entry.
void PlayerProfile::setUpgradeLevel(int upgradeId, int level) {
  upgradeLevels_[upgradeId] = level;
  ++upgradeLevelsVersion_;
  tinyxml2::XMLElement& upgrades = upgradesElement();
  tinyxml2::XMLElement* upgrade = FindById(upgrades, "upgrade", upgradeId);
  if (!upgrade) {
    upgrade = &NewFirstChild(upgrades, "upgrade");
    upgrade->SetAttribute("id", upgradeId);
  }
  upgrade->SetAttribute("level", level);
  save();
}

bool PlayerProfile::wasUnlockShown(int id) {
  tinyxml2::XMLElement* shown = element_->FirstChildElement("unlocksShown");
  return shown && FindById(*shown, "unlock", id);
}

// Saved once for the card, not once per thing on it.
void PlayerProfile::noteUnlocksShown(const std::vector<int>& ids) {
  bool added = false;
  for (const int id : ids) {
    if (wasUnlockShown(id)) continue;
    // child creates unlocksShown on first use; ids already noted are skipped above, so each is
    // stored once.
    NewFirstChild(child("unlocksShown"), "unlock").SetAttribute("id", id);
    added = true;
  }
  if (added) save();
}

// Each call adds a new spot entry, even for a spot already owned; the mode recorded is the owner's
// current one.
void PlayerProfile::addOwnedSpot(const base::WString& spotName, int episode, int level) {
  tinyxml2::XMLElement& spot = NewFirstChild(child("owned"), "spot");
  spot.SetAttribute("name", Utf8(spotName).c_str());
  spot.SetAttribute("episode", episode);
  spot.SetAttribute("level", level);
  spot.SetAttribute("mode", owner_.getDifficultyMode());
  save();
}

// Compares only whether each mode is hardcore: a spot bought in easy matches in hard, and one
// bought in hardcore matches only in hardcore.
bool PlayerProfile::isSpotOwned(const base::WString& spotName, int episode, int level) {
  tinyxml2::XMLElement* owned = element_->FirstChildElement("owned");
  if (!owned) return false;
  const std::string utf8 = Utf8(spotName);
  const bool hardcore = isHardcore();
  const auto matches = [&](const tinyxml2::XMLElement& spot) {
    return TextEquals(spot, "name", utf8) && ReadInt(spot, "episode") == episode && ReadInt(spot, "level") == level &&
           (ReadInt(spot, "mode") == kHardcoreMode) == hardcore;
  };
  return FindChild(*owned, "spot", matches) != nullptr;
}
