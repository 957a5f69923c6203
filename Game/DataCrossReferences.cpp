/*
 * Cross-checks the start data sheets against each other and against the files they name, returning
 * a player-facing problem text for the first mismatch, or empty. Each sheet check first rejects
 * text that does not end in a newline, then walks the setup sheet's episodes and levels, the
 * unlock lines, the towers sheet ids, the upgrades and the tutorial script. To ask what each level
 * unlocks, it builds its own KpUnlockTable on a PlayerStandingAt whose place and mode it moves.
 * The sound check loads the prototype and spell sheets into local tables to collect every tag
 * played.
 */
#include "Game/DataCrossReferences.h"

#include <tinyxml2.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Core/File/FileManager.h"
#include "Core/File/TextFile.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/ConvertCsvToXml.h"
#include "Game/Data/DifficultyMode.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpSetupTable.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/LevelFile.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerPosition.h"
#include "Game/Data/PrototypeSheets.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/SpellTable.h"
#include "Game/Data/TextKeys.h"
#include "Game/Data/UpgradeDef.h"
#include "Game/Data/UpgradeList.h"
#include "Game/DecimalText.h"
#include "Game/Map/KpTutorial.h"
#include "Game/ShippedTextKeys.h"
#include "Game/StartDataCheck.h"
#include "Game/World/PlayedSoundTags.h"

namespace {

// An unlock entry with this id is skipped in the tower check, since it names no row of the towers
// sheet.
constexpr int kEveryTower = -1;
// Any mode but hardcore plays the normal levels.
constexpr int kNormalMode = 1;

// As the level select names it: episode and level from 1.
base::WString LevelName(LevelPlace place) {
  // Example: episode 0, level 2 reads "1-3".
  return DecimalText(place.episode + 1) + u"-" + DecimalText(place.level + 1);
}

// A sheet's last line always ends: one that does not was cut.
bool CutShort(const char16_t* path) {
  const std::string text = file::ReadTextFile(path, file::kMostSheetBytes);
  // Empty text is not counted as cut short.
  return !text.empty() && text.back() != '\n';
}

// Every id of the towers sheet, its tiers' too.
std::set<int> TowerSheetIds() {
  tinyxml2::XMLDocument document;
  // The towers sheet is converted into this element. Both its rows and their child elements carry
  // ids, and all of them go into one set; a missing id reads as 0.
  tinyxml2::XMLElement* sheet = document.NewElement("towers");
  document.InsertEndChild(sheet);
  ConvertCsvToXml(kTowersSheetPath, *sheet);
  std::set<int> ids;
  for (const tinyxml2::XMLElement* row = sheet->FirstChildElement(); row; row = row->NextSiblingElement()) {
    ids.insert(row->IntAttribute("id"));
    for (const tinyxml2::XMLElement* tier = row->FirstChildElement(); tier; tier = tier->NextSiblingElement())
      ids.insert(tier->IntAttribute("id"));
  }
  return ids;
}

// A key the texts must hold, and who asks for it.
struct AskedText {
  base::WString key;
  // Null when nothing asks for the key; the problem text then leaves out the "which ... asks for"
  // part.
  const char16_t* askedBy;
};

base::WString MissingText(const std::vector<AskedText>& asked) {
  const LocalStrings& strings = *LocalStrings::Instance();
  for (const AskedText& text : asked) {
    // Only the first missing key is reported.
    if (strings.contains(text.key)) continue;
    base::WString problem =
        base::WString(u"texts ") + LocalStrings::kTablePath + u" lack the text \"" + text.key + u"\"";
    if (text.askedBy) problem += base::WString(u", which ") + text.askedBy + u" asks for";
    return StartProblemText(problem);
  }
  return {};
}

}  // namespace

base::WString EpisodesProblem(const KpSetupTable& setup) {
  const base::WString sheet = KpSetupTable::kSheetPath;
  if (CutShort(KpSetupTable::kSheetPath)) return StartProblemText(u"file " + sheet + u" was cut short");
  // Rows are distinct episodes: fewer indices than rows below the count
  // means a gap.
  for (int episode = 0; episode < setup.getEpisodeCount(); ++episode)
    if (setup.getLevelCount(episode) < 0)
      return StartProblemText(u"file " + sheet + u" has no row for episode " + DecimalText(episode));
  file::FileManager& files = *file::FileManager::Instance();
  for (int episode = 0; episode < setup.getEpisodeCount(); ++episode) {
    // Each episode checks its normal levels under kNormalMode, then its hardcore levels under
    // kHardcoreMode, both from index 0.
    for (const auto& [mode, count] : {std::pair{kNormalMode, setup.getLevelCount(episode)},
                                      std::pair{kHardcoreMode, setup.getHardcoreLevelCount(episode)}}) {
      for (int level = 0; level < count; ++level) {
        const base::WString path = LevelFilePath(mode, episode, level);
        if (!files.FileExists(path, nullptr, 0, nullptr))
          return StartProblemText(u"level " + path + u", which " + sheet + u" promises, is missing");
      }
    }
  }
  return {};
}

base::WString UnlocksProblem(const KpSetupTable& setup, KpUnlockTable& unlocks) {
  const base::WString sheet = KpUnlockTable::kSheetPath;
  if (CutShort(KpUnlockTable::kSheetPath)) return StartProblemText(u"file " + sheet + u" was cut short");
  // A copy of the unlock sheet's levels, searched linearly for each promised level.
  const std::vector<LevelPlace> lines = unlocks.levels();
  for (int episode = 0; episode < setup.getEpisodeCount(); ++episode)
    for (int level = 0; level < setup.getLevelCount(episode); ++level)
      if (std::find(lines.begin(), lines.end(), LevelPlace{episode, level}) == lines.end())
        return StartProblemText(u"file " + sheet + u" has no line for the level " + LevelName({episode, level}) +
                                u", which " + KpSetupTable::kSheetPath + u" promises");
  const std::set<int> towers = TowerSheetIds();
  // No ids at all is reported as a damaged towers sheet rather than as each id missing.
  if (towers.empty()) return DamagedFileText(kTowersSheetPath);
  // The unlock table answers for a player standing on each line's level.
  PlayerStandingAt player;
  // A separate table over player, so moving player.place changes only this table's answers, not
  // the caller's unlocks.
  KpUnlockTable asked(player);
  for (const LevelPlace place : lines) {
    player.place = place;
    for (const int id : asked.getNewUnlocks())
      if (id != kEveryTower && !towers.contains(id))
        return StartProblemText(u"file " + sheet + u" opens " + DecimalText(id) + u" on the level " + LevelName(place) +
                                u", which the towers sheet " + kTowersSheetPath + u" lacks");
  }
  return {};
}

base::WString TextsProblem(const KpSetupTable& setup, KpUnlockTable& unlocks, const UpgradeList& upgrades) {
  // A damaged table is reported before any key is looked up.
  if (!LocalStrings::Instance()->holdsText())
    return StartProblemText(base::WString(u"texts ") + LocalStrings::kTablePath +
                            u" are damaged: they hold what is not text");
  std::vector<AskedText> asked;
  // Keys the program itself needs carry no asker.
  for (const char16_t* key : ShippedTextKeys()) asked.push_back({key, nullptr});
  PlayerStandingAt player;
  KpUnlockTable cards(player);
  for (const LevelPlace place : unlocks.levels()) {
    player.place = place;
    for (const int id : cards.getNewUnlocks()) asked.push_back({UnlockCardKey(id), KpUnlockTable::kSheetPath});
  }
  // Hardcore announces its own cards on its first level.
  player.place = {};
  // The mode stays hardcore, but cards is not asked anything after this.
  player.mode = kHardcoreMode;
  for (const int id : cards.getNewUnlocks()) asked.push_back({UnlockCardKey(id), u"hardcore"});
  for (const auto& upgrade : upgrades.upgrades()) {
    asked.push_back({UpgradeNameKey(upgrade->id), UpgradeList::kPath});
    // Each step index from 0 needs its own key, along with the name and completion keys.
    for (int step = 0; step < static_cast<int>(upgrade->steps.size()); ++step)
      asked.push_back({UpgradeStepKey(upgrade->id, step), UpgradeList::kPath});
    asked.push_back({UpgradeCompleteKey(upgrade->id), UpgradeList::kPath});
  }
  for (int episode = 0; episode < setup.getEpisodeCount(); ++episode) {
    asked.push_back({EpisodeTitleKey(episode, false), KpSetupTable::kSheetPath});
    // The hardcore title is asked for only when the episode has hardcore levels.
    if (setup.getHardcoreLevelCount(episode) > 0)
      asked.push_back({EpisodeTitleKey(episode, true), KpSetupTable::kSheetPath});
  }
  for (base::WString& key : KpTutorial::scriptTextKeys()) asked.push_back({std::move(key), KpTutorial::kScriptPath});
  // Keys are checked in the order pushed, so a missing key the program needs is reported before
  // one the sheets ask for.
  return MissingText(asked);
}

bool SoundSheetCutShort() { return CutShort(kSoundSheetPath); }

base::WString SoundWithoutRow() {
  KpProtoLibrary library;
  // Fresh local tables, freed on return.
  LoadPrototypeSheets(library, {});
  SpellTable spells;
  // Spells load without images; only their sound tags are used here.
  spells.load(kSpellsSheetPath, [](const base::WString&) { return std::unique_ptr<render::Image>(); });
  std::set<base::WString> rows;
  // Every entry's tag counts as a row, even an entry with no file.
  for (const auto& entry : w4::SoundTags::Instance()->GetEntries()) rows.insert(entry->tag);
  for (base::WString& tag : PlayedSoundTags(library, spells))
    if (!rows.contains(tag)) return tag;
  return {};
}
