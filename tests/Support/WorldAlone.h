#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpSpot.h"
#include "Game/World/KpWorld.h"

class KpEnemy;
class KpProto;
class KpTower;

namespace testing_support {

// A unit of the level's first wave, on that wave's lane, at the level's spawn
// point, as the waves spawn it: in a world alone or the running map.
KpEnemy& SpawnInFirstWave(KpWorld& world, int unitId);
// A tower of the prototype standing at the point, in none of the world's
// lists: the test owns it and hands it what it wants to see.
std::unique_ptr<KpTower> LooseTower(KpWorld& world, int protoId, float x, float y);

// A world as a test makes it alone: no window, atlases, sounds or screens.
// The level's roads, waves and build spots come from the text the test gives,
// the prototypes from the sheets it loads into world().protos; the world
// moves only when the test steps it.
class WorldAlone {
 public:
  // False, with the reason as a test failure, when the text is no level.
  bool loadLevelText(std::string_view xml);

  // A world of the test's own hears the world's events.
  explicit WorldAlone(std::unique_ptr<KpWorld> world = std::make_unique<KpWorld>()) : world_(std::move(world)) {}

  KpWorld& world() { return *world_; }
  // Stands on the build spot's centre, as the map places a tower.
  KpTower& place(int spot, int towerId);
  // A unit of the level's first wave at the point, as the waves spawn it;
  // without its own abilities when bare.
  KpEnemy& spawn(int unitId, float x, float y, bool bare = true);
  void step(int steps = 1);

  const std::vector<std::unique_ptr<KpFrameEntry>>& spotFrames() const { return spotFrames_; }

 private:
  std::unique_ptr<KpWorld> world_;
  KpSpotList spots_;
  std::vector<std::unique_ptr<KpFrameEntry>> spotFrames_;
};

}  // namespace testing_support
