#pragma once

#include <cstddef>
#include <vector>

class KpWaves;
class RouteMap;

// How far the units of a level's waves walk: from each wave's start to the
// goal along the shortest way over the links, each link's curve moved
// sideways by the widest lane the wave's entries walk, to either side; or
// straight, for a unit that flies to the goal.
class WaveRoads {
 public:
  WaveRoads(const RouteMap& roads, const KpWaves& waves);

  // The longest walk a unit of the wave takes; 0 when the wave's start, the
  // goal or a way between them is missing, which the level's other checks
  // refuse.
  float ofWave(std::size_t wave, bool straight) const;
  // The longest walk of the level: what a unit brought into play on the way
  // may have left to walk.
  float longest() const { return longest_; }

 private:
  struct Walks {
    float road = 0.0f;
    float straight = 0.0f;
  };
  std::vector<Walks> waves_;
  float longest_ = 0.0f;
};
