#include "Game/World/LevelWavesCheck.h"

#include <map>
#include <string>

#include "Core/Base/TextConversion.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/ProtoTiers.h"
#include "Game/Routes/RouteMap.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"

namespace {

base::WString Wide(const std::string& text) { return base::ToWide(text, base::kEncodingUtf8); }

// The point a wave's units enter at, as the waves find it; null when the
// level lacks it.
const KpPoint* WaveStartPoint(const RouteMap& map, int spawner) {
  return spawner == KpWaveProto::kDefaultSpawner ? map.findSpawnPoint() : map.findPoint(spawner);
}

// The units of one level, asked one by one whether they can come; each
// start's road is searched once, however many units walk it.
class UnitsCheck {
 public:
  UnitsCheck(const RouteMap& map, const KpProtoLibrary& protos)
      : map_(map), protos_(protos), goal_(map.findGoalPoint()) {}

  // Why the entry's unit cannot come; empty when it can.
  std::string problemOf(const KpWaveProto& wave, int waveNumber, const KpWaveEntry& entry) {
    const std::string which = "wave " + std::to_string(waveNumber);
    const KpPoint* start = WaveStartPoint(map_, wave.spawner);
    if (!start) {
      if (wave.spawner == KpWaveProto::kDefaultSpawner)
        return which + " starts at the level's spawn point, and the level has none";
      return which + " starts at the point " + std::to_string(wave.spawner) + " the level does not have";
    }
    const KpProto* unit = EnemyTierProto(protos_, entry.unitId, entry.upgrade);
    if (!unit) return which + " sends the unit " + std::to_string(entry.unitId) + " the prototype sheets do not have";
    if (!goal_) return "the level has no goal point";
    // A unit that flies straight to the goal needs no road.
    if (unit->straight || hasRoad(*start)) return {};
    return "no road leads from the point " + std::to_string(start->id) + " to the goal, the point " +
           std::to_string(goal_->id);
  }

 private:
  bool hasRoad(const KpPoint& start) {
    const auto known = roads_.find(start.id);
    if (known != roads_.end()) return known->second;
    // A unit needs a link to walk; a start on the goal has none.
    const bool road = map_.findRoute(start, *goal_).size() >= 2;
    roads_.emplace(start.id, road);
    return road;
  }

  const RouteMap& map_;
  const KpProtoLibrary& protos_;
  const KpPoint* goal_;
  std::map<int, bool> roads_;
};

// Whether the schedule ever starts the wave: one of its own starts in turn,
// and a linked one with the wave of its own it names.
bool WaveRuns(const KpWaves& waves, const KpWaveProto& wave) {
  if (wave.linked == KpWaveProto::kNotLinked) return true;
  const int count = static_cast<int>(waves.waves().size());
  return wave.linked >= 0 && wave.linked < count &&
         waves.waves()[static_cast<std::size_t>(wave.linked)]->linked == KpWaveProto::kNotLinked;
}

}  // namespace

base::WString WaveUnitsProblem(const RouteMap& map, const KpWaves& waves, const KpProtoLibrary& protos) {
  UnitsCheck check(map, protos);
  std::string firstProblem;
  bool sendsAny = false;
  for (std::size_t i = 0; i < waves.waves().size(); ++i) {
    const KpWaveProto& wave = *waves.waves()[i];
    if (!WaveRuns(waves, wave)) continue;
    for (const KpWaveEntry* entry : wave.entries) {
      sendsAny = true;
      std::string problem = check.problemOf(wave, static_cast<int>(i) + 1, *entry);
      if (problem.empty()) return {};
      if (firstProblem.empty()) firstProblem = std::move(problem);
    }
  }
  if (!sendsAny) return Wide("its waves send no unit");
  return Wide("none of the units of its waves can come; " + firstProblem);
}
