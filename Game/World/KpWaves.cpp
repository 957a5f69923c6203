/*
 * Loads a level's waves and owns them and the enemy units they put on the map, driving both
 * through a WaveWorld that supplies points, units, money and events. Waves run in groups: an
 * unlinked wave starts together with every wave whose linked value is its index. Each update first
 * removes units that left play, marking their entries killed or escaped and paying wipe awards. It
 * then starts the next group when none is running, or else runs the current group until all its
 * waves finish. While a group waits, hints mark its spawn points, and callNextWaveEarly pays for
 * skipping the wait.
 */
#include "Game/World/KpWaves.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Core/Base/LogMessage.h"
#include "Core/Base/NumberText.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/Base/TextConversion.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/Routes/KpPoint.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/ModifierWorld.h"

namespace {

// An entry must come within this much game time of its wave's start.
constexpr double kLatestSpawnSeconds = 3600.0;

// These are the attributes the wave and entry loaders read as numbers, checked by
// UnplayableNumber.
constexpr const char* kWaveNumbers[] = {"timeout", "spawn", "wipeAward", "scale", "linked"};
constexpr const char* kEntryNumbers[] = {"id", "upgrade", "x", "y"};

base::WString Wide(const std::string& text) { return base::ToWide(text, base::kEncodingUtf8); }

std::string Where(const tinyxml2::XMLElement& element) {
  return std::string("<") + element.Name() + "> on line " + std::to_string(element.GetLineNum());
}

// The first of the element's numbers that is NaN, infinite or beyond a
// double, named with its field and text; empty when none is.
template <std::size_t n>
std::string UnplayableNumber(const tinyxml2::XMLElement& element, const char* const (&names)[n]) {
  for (const char* name : names) {
    const char* text = element.Attribute(name);
    if (text && base::IsNumberBeyond(text, std::numeric_limits<double>::max()))
      return Where(element) + " gives the " + name + " '" + text + "'";
  }
  return {};
}

}  // namespace

// The world may be null: update then does nothing, and removed units are deleted without notice.
KpWaves::KpWaves(std::unique_ptr<WaveWorld> world) : world_(std::move(world)) {}

// The map is going away: nothing is told of the units any more.
KpWaves::~KpWaves() {
  // Units go before the waves because each unit's entry points into a wave.
  DeleteAllPointers(enemies_);
  clear();
}

void KpWaves::clear() {
  // running_ only points into waves_, so it is emptied before those waves are deleted.
  running_.clear();
  DeleteAllPointers(waves_);
}

void KpWaves::removeAllEnemies() {
  // Taken off the list first, so that nothing told of one finds the others.
  std::vector<KpEnemy*> units;
  // Swapping leaves enemies_ empty while the units are being removed.
  units.swap(enemies_);
  for (KpEnemy* unit : units) {
    if (world_) world_->onUnitRemoved(unit);
    delete unit;
  }
}

void KpWaves::unload() {
  // The units point at the entries of the waves.
  removeAllEnemies();
  // The old hints would otherwise stay shown for waves that no longer exist.
  if (KpWaveHints* hints = world_ ? world_->waveHints() : nullptr) hints->clear();
  clear();
  currentWave_ = 0;
  elapsed_ = 0.0f;
  globalTimeout_ = 0.0f;
  unknownUnits_.clear();
  unknownPoints_.clear();
  loadProblem_.clear();
}

int KpWaves::load(const tinyxml2::XMLElement* wavesElement) {
  unload();
  if (!wavesElement) {
    QL_LOG(u"The level has no waves\n");
    return 0;
  }
  globalTimeout_ = LevelFloat(*wavesElement, "timeout", 0.0f);
  // Only the whole seconds of the global timeout are added to each wave's integer timeout: 2.7 and
  // a wave timeout of 3 give 5.
  const int globalPart = TruncateToInt(std::floor(globalTimeout_));
  std::string problem;
  // Only the first problem found is kept; every later check runs only while problem is still
  // empty.
  if (const char* text = wavesElement->Attribute("timeout");
      text && base::IsNumberBeyond(text, std::numeric_limits<double>::max()))
    problem = Where(*wavesElement) + " gives the timeout '" + text + "'";

  // The entry bound is shared by all the level's waves, and each wave receives what is left of it.
  int entriesLeft = kMaxEntries;
  for (const tinyxml2::XMLElement* element = wavesElement->FirstChildElement("wave"); element;
       element = element->NextSiblingElement()) {
    if (static_cast<int>(waves_.size()) == kMaxWaves) {
      QL_LOG(u"The level has more than %d waves; the waves from line %d on are left out\n")
          .AddArg(kMaxWaves)
          .AddArg(element->GetLineNum());
      if (problem.empty())
        problem = "the level has more than " + std::to_string(kMaxWaves) + " waves; those from line " +
                  std::to_string(element->GetLineNum()) + " on would be left out";
      break;
    }
    if (problem.empty()) problem = UnplayableNumber(*element, kWaveNumbers);
    const int entriesBefore = entriesLeft;
    auto* wave = new KpWaveProto;
    entriesLeft -= wave->loadFromXML(*element, entriesLeft);
    // The timeout is added before entriesProblem, so its spawn times include the global part.
    wave->timeout = AddClamped(wave->timeout, globalPart);
    if (problem.empty()) problem = entriesProblem(*element, *wave, entriesBefore);
    // Dropped waves take no index, so linked values are compared against positions in waves_ among
    // the kept waves.
    if (wave->entries.empty()) {
      QL_LOG(u"The wave on line %d has no entries and is left out\n").AddArg(element->GetLineNum());
      delete wave;
      continue;
    }
    waves_.push_back(wave);
  }
  if (waves_.empty()) QL_LOG(u"The level has no waves\n");
  loadProblem_ = Wide(problem);
  const int count = static_cast<int>(waves_.size());
  for (int i = 0; i < count; ++i) {
    const int linked = waves_[i]->linked;
    // startNextGroup skips any linked wave, and activateLinkedWaves only matches an index that a
    // group starts from, so such a wave is never started.
    if (linked != KpWaveProto::kNotLinked && (linked < 0 || linked >= count))
      QL_LOG(u"Wave %d is linked to wave %d, which the level does not have, and never runs\n").AddArg(i).AddArg(linked);
  }
  return count;
}

// The entries as the wave read them, in the element's order: one left out
// for the level's bound, one whose number cannot be played, or one due
// more than an hour after the wave starts.
std::string KpWaves::entriesProblem(const tinyxml2::XMLElement& element, const KpWaveProto& wave, int entriesLeft) {
  std::size_t read = 0;
  for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
    // Children match wave.entries one to one until the bound cut the wave, and this test comes
    // before the entry is read.
    if (static_cast<int>(read) == entriesLeft)
      return "the level's waves have more than " + std::to_string(kMaxEntries) + " entries; those from line " +
             std::to_string(child->GetLineNum()) + " on would be left out";
    if (std::string problem = UnplayableNumber(*child, kEntryNumbers); !problem.empty()) return problem;
    const double due = static_cast<double>(wave.spawnTime(*wave.entries[read++]));
    // The negated test also catches a NaN time. Example: timeout 10, scale 1 and x 45 give 11
    // seconds.
    if (!(due <= kLatestSpawnSeconds))
      return Where(*child) + " comes " + base::ShortNumberText(due) +
             " seconds after its wave starts, by its x and its wave's timeout and scale: more than an hour";
  }
  return {};
}

// The loaded waves are kept and rewound; globalTimeout_ and the load messages stay as they are.
void KpWaves::reset() {
  removeAllEnemies();
  if (KpWaveHints* hints = world_ ? world_->waveHints() : nullptr) hints->clear();
  running_.clear();
  currentWave_ = 0;
  finishedGroups_ = 0;
  elapsed_ = 0.0f;
  for (KpWaveProto* wave : waves_) wave->reset();
}

int KpWaves::getWaveCount() const {
  // Linked waves run inside another wave's group, so 5 waves with 2 linked count as 3.
  return static_cast<int>(std::count_if(
      waves_.begin(), waves_.end(), [](const KpWaveProto* wave) { return wave->linked == KpWaveProto::kNotLinked; }));
}

void KpWaves::update(float dt) {
  if (!world_) return;
  elapsed_ += dt;
  KpWaveHints* hints = world_->waveHints();
  // Hints go once the clock reaches the time they announced.
  if (hints && !hints->empty() && elapsed_ >= hints->nextWaveTime) hints->clear();
  // Units are removed first, so the finished test below sees this frame's kills and escapes.
  removeUnitsOutOfPlay();
  if (running_.empty())
    startNextGroup();
  else
    runGroup(dt);
}

void KpWaves::removeUnitsOutOfPlay() {
  // The stable partition keeps the remaining units in their order.
  const auto gone =
      std::stable_partition(enemies_.begin(), enemies_.end(), [](const KpEnemy* unit) { return unit->inPlay != 0; });
  if (gone == enemies_.end()) return;
  // Off the list before anyone is told, so that no one finds a unit that is
  // about to be deleted.
  const std::vector<KpEnemy*> removed(gone, enemies_.end());
  enemies_.erase(gone, enemies_.end());
  for (KpEnemy* unit : removed) {
    if (KpWaveEntry* entry = unit->entry) {
      // A unit that reached the base escaped; any other unit leaving play counts as killed.
      entry->setState(unit->reachedBase ? KpWaveEntry::kEscaped : KpWaveEntry::kKilled);
      if (entry->state == KpWaveEntry::kKilled && entry->wave)
        if (const int award = entry->wave->claimWipeAward()) world_->addMoney(award);
    }
    world_->onUnitRemoved(unit);
    delete unit;
  }
}

// A frame may bring several units at once: a milestone counts when the count
// passes it, not only when it lands on it.
void KpWaves::runGroup(float dt) {
  const KpWaveProto::SpawnEntry spawn = [this](KpWaveEntry& entry) { return spawnEntry(entry); };
  for (std::size_t i = 0; i < running_.size(); ++i) {
    KpWaveProto& wave = *running_[i];
    const int spawnedBefore = wave.spawnCount;
    wave.update(dt, spawn);
    // This event fires on every frame while the wave's clock is under one second.
    if (wave.elapsed < 1.0f) world_->onScheduleEvent(u"wave_1_spawned_0");
    // Example: spawnCount going from 1 to 3 in one frame still fires the event for 2.
    if (spawnedBefore < 2 && wave.spawnCount >= 2) world_->onScheduleEvent(u"wave_1_spawned_2");
    if (spawnedBefore < 9 && wave.spawnCount >= 9) world_->onScheduleEvent(u"wave_1_spawned_10");
  }
  if (!allWavesFinished()) return;
  elapsed_ = 0.0f;
  running_.clear();
  // The number is the starting wave's index plus 1, counting linked waves too: index 2 gives
  // "wave_vanish_3".
  world_->onScheduleEvent(u"wave_vanish_" + base::ToWide(std::to_string(currentWave_ + 1), base::kEncodingUtf8));
  ++currentWave_;
  ++finishedGroups_;
  world_->onGroupFinished();
}

void KpWaves::startNextGroup() {
  const int count = static_cast<int>(waves_.size());
  if (currentWave_ >= count) {
    // With running_ empty, allWavesFinished holds, so levelWon is called on every update after the
    // last group.
    if (allWavesFinished()) world_->levelWon();
    return;
  }
  // A linked wave starts with the wave it is linked to, never on its own.
  while (waves_[currentWave_]->linked != KpWaveProto::kNotLinked)
    if (++currentWave_ >= count) return;
  KpWaveProto* wave = waves_[currentWave_];
  wave->state = KpWaveProto::kRunning;
  running_.push_back(wave);
  activateLinkedWaves();
  addHints();
}

void KpWaves::addHints() {
  KpWaveHints* hints = world_->waveHints();
  if (!hints) return;
  for (const KpWaveProto* wave : running_)
    if (const KpPoint* point = spawnPointOf(wave->spawner)) hints->add(*point);
  // Set after the hints are added, so update clears them when the group's first entry is due.
  hints->nextWaveTime = nextSpawnTime();
}

const KpPoint* KpWaves::spawnPointOf(int spawner) const {
  return spawner == KpWaveProto::kDefaultSpawner ? world_->findSpawnPoint() : world_->findPoint(spawner);
}

bool KpWaves::spawnEntry(KpWaveEntry& entry) {
  // An entry without a wave spawns at the default spawn point.
  const int spawner = entry.wave ? entry.wave->spawner : KpWaveProto::kDefaultSpawner;
  const KpPoint* point = spawnPointOf(spawner);
  if (!point) {
    // The set records each point once, so the log line appears only once per missing point.
    if (unknownPoints_.insert(spawner).second)
      QL_LOG(u"The level has no spawn point %d; the units of its waves do not come\n").AddArg(spawner);
    return false;
  }
  if (!world_->hasUnit(entry)) {
    if (unknownUnits_.insert(entry.unitId).second)
      QL_LOG(u"The prototype sheets have no unit %d; its wave entries do not come\n").AddArg(entry.unitId);
    return false;
  }
  // A null unit makes the wave count this entry as escaped.
  return world_->spawnUnit(&entry, point) != nullptr;
}

KpEnemy* KpWaves::addEnemy(KpWaveEntry* entry, const KpPoint* spawnPoint) {
  auto* unit = new KpEnemy(world_ ? world_->world() : nullptr, entry);
  unit->spawnPoint = spawnPoint;
  // This marks the entry spawned for units added from outside spawnDueEntries too.
  if (entry) entry->spawned = true;
  enemies_.push_back(unit);
  return unit;
}

void KpWaves::updateModifiers(KpWorld& world, float dt) {
  // Indices, not iterators: an effect may add units or effects.
  for (std::size_t u = 0; u < enemies_.size(); ++u) {
    KpEnemy* unit = enemies_[u];
    for (std::size_t m = 0; m < unit->modifiers.size(); ++m) unit->modifiers[m]->update(world, unit, dt);
  }
}

KpEnemy* KpWaves::enemyAt(float x, float y) const {
  for (KpEnemy* unit : enemies_) {
    // Dead units are skipped. Edges count as inside, and the first unit in list order wins.
    if (IsDead(*unit)) continue;
    const EnemyBounds box = unit->bounds();
    if (std::fabs(x - box.centreX) <= box.width * 0.5f && std::fabs(y - box.centreY) <= box.height * 0.5f) return unit;
  }
  return nullptr;
}

void KpWaves::collectEnemiesInRadius(float x, float y, float diameter, std::vector<KpEnemy*>& out) const {
  // The diameter is halved here; units exactly on the circle are included, measured from their
  // shown position.
  const float radius = diameter * 0.5f;
  for (KpEnemy* unit : enemies_)
    if (Distance2D(unit->shownX, unit->shownY, x, y) <= radius) out.push_back(unit);
}

bool KpWaves::allWavesFinished() const {
  // This is also true when no wave is running.
  return std::all_of(running_.begin(), running_.end(), [](const KpWaveProto* wave) { return wave->isFinished(); });
}

void KpWaves::activateLinkedWaves() {
  for (KpWaveProto* wave : waves_) {
    if (wave->linked != currentWave_) continue;
    wave->state = KpWaveProto::kRunning;
    running_.push_back(wave);
  }
}

float KpWaves::nextSpawnTime() const {
  // kNoSpawnTime comes back when no wave runs.
  float earliest = kNoSpawnTime;
  for (const KpWaveProto* wave : running_) {
    // firstX starts at 0, so only negative x values lower it. Example: timeout 10 with entries at
    // 30 and 60 gives 10, and the scale is not applied.
    float firstX = 0.0f;
    for (const KpWaveEntry* entry : wave->entries) firstX = std::min(firstX, entry->x);
    earliest = std::min(earliest, static_cast<float>(wave->timeout) + firstX / KpWaveEntry::kTicksPerSecond);
  }
  return earliest;
}

void KpWaves::setElapsed(float t) {
  elapsed_ = t;
  for (KpWaveProto* wave : running_) wave->elapsed = t;
}

int KpWaves::callNextWaveEarly() {
  KpWaveHints* hints = world_ ? world_->waveHints() : nullptr;
  if (!hints || hints->empty()) return 0;
  const float hintTime = hints->nextWaveTime;
  // The reward is 2 per second skipped: a hint at 12 with elapsed_ at 7.4 pays 9.2, cut to 9.
  const int reward = TruncateToInt(2.0f * (hintTime - elapsed_));
  world_->addMoney(reward);
  // All running waves jump to the hint time, so their entries come as if the wait had passed.
  setElapsed(hintTime);
  hints->clear();
  return reward;
}

// Each wave counts separately, so two waves at the same missing point add 2.
int KpWaves::reportUnknownSpawnPoints(const std::function<bool(int pointId)>& pointExists) const {
  int unknown = 0;
  for (std::size_t i = 0; i < waves_.size(); ++i) {
    const int spawner = waves_[i]->spawner;
    if (pointExists(spawner)) continue;
    ++unknown;
    if (spawner == KpWaveProto::kDefaultSpawner)
      QL_LOG(u"Wave %d starts at the default spawn point, but the level has none\n").AddArg(static_cast<int>(i));
    else
      QL_LOG(u"Wave %d starts at point %d, which the level does not have\n")
          .AddArg(static_cast<int>(i))
          .AddArg(spawner);
  }
  return unknown;
}
