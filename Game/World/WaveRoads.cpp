/*
 * Measures, once per level, how far each wave's units travel to the goal, both over the links,
 * widened by the wave's widest lane, and straight. The constructor fills one entry per wave in the
 * waves' order, so ofWave can index by wave number. It also caches road lengths by start point and
 * lane width.
 */
#include "Game/World/WaveRoads.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "Game/Routes/CurveGeometry.h"
#include "Game/Routes/RouteMap.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"

namespace {

// The way from start to the goal with every link moved sideways by lane, to
// whichever side is longer.
float RoadLength(const RouteMap& roads, const KpPoint& start, const KpPoint& goal, float lane) {
  const std::vector<int> route = roads.findRoute(start, goal);
  float length = 0.0f;
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    const KpPoint* from = roads.findPoint(route[i]);
    const KpPoint* to = roads.findPoint(route[i + 1]);
    const KpLink* link = from && to ? roads.findLink(*from, *to) : nullptr;
    const std::optional<QuadCurve> curve = link ? roads.curveOf(*link) : std::nullopt;
    if (!curve) continue;
    // The longer side is taken so the length covers a unit on either side of that lane; a link
    // without points or a curve adds nothing.
    length += std::max(OffsetCurveLength(*curve, lane), OffsetCurveLength(*curve, -lane));
  }
  return length;
}

}  // namespace

WaveRoads::WaveRoads(const RouteMap& roads, const KpWaves& waves) {
  const KpPoint* goal = roads.findGoalPoint();
  // Walked once for each start and widest lane, however many waves share them.
  std::map<std::tuple<int, float>, float> known;
  for (const KpWaveProto* wave : waves.waves()) {
    // Added before the checks, so a wave without a start or goal keeps zeros and the indices stay
    // aligned with the waves.
    Walks& walks = waves_.emplace_back();
    const KpPoint* start =
        wave->spawner == KpWaveProto::kDefaultSpawner ? roads.findSpawnPoint() : roads.findPoint(wave->spawner);
    if (!start || !goal) continue;
    float widest = 0.0f;
    // Lane keys -2 and 1 give a widest lane of 2.
    for (const KpWaveEntry* entry : wave->entries)
      widest = std::max(widest, std::fabs(static_cast<float>(entry->laneKey())));
    const auto key = std::tuple(start->id, widest);
    auto found = known.find(key);
    if (found == known.end()) found = known.emplace(key, RoadLength(roads, *start, *goal, widest)).first;
    walks.road = found->second;
    walks.straight = Distance2D(start->x, start->y, goal->x, goal->y);
    longest_ = std::max({longest_, walks.road, walks.straight});
  }
}

float WaveRoads::ofWave(std::size_t wave, bool straight) const {
  if (wave >= waves_.size()) return 0.0f;
  return straight ? waves_[wave].straight : waves_[wave].road;
}
