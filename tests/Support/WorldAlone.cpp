/*
 * Sets up a lone game world from level text and drives it for tests. loadLevelText parses the map,
 * checks and loads its roads, waves and spots, builds the routes and starts the world. place,
 * spawn and step then act on that world. Each spot gets a frame entry, which place uses to centre
 * a tower and to mark the spot as built on.
 */
#include "tests/Support/WorldAlone.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <optional>
#include <string>

#include "Core/Base/OwnedPointers.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Routes/KpPoint.h"
#include "Game/Routes/KpRouteBuilder.h"
#include "Game/Routes/LevelRouteCheck.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaveLanes.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"

namespace testing_support {

namespace {

// A build spot's picture is about this wide; only its centre matters here.
constexpr float kSpotSize = 100.0f;

}  // namespace

bool WorldAlone::loadLevelText(std::string_view xml) {
  tinyxml2::XMLDocument document;
  // A parse error and a document without a "map" element both leave level null and are reported as
  // one failure.
  const tinyxml2::XMLElement* level =
      document.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS ? document.FirstChildElement("map") : nullptr;
  if (!level) {
    ADD_FAILURE() << "not a level: " << xml;
    return false;
  }
  // The world's previous level is cleared before the new roads and waves are loaded into it.
  world_->clearLevel();
  world_->routeMap.load(*level, 1.0f);
  // Loading stops at a refused road map, before the waves or spots are read.
  if (const base::WString problem = RouteMapProblem(world_->routeMap); !problem.empty()) {
    ADD_FAILURE() << "the level's roads are refused";
    return false;
  }
  world_->waves->load(level->FirstChildElement("waves"));
  const KpPoint* spawn = world_->findSpawnPoint();
  // Routes follow the lanes the waves use, starting from the spawn point's id when the level has
  // one.
  world_->routeBuilder->build(world_->routeMap,
                              KpWaveLanes(*world_->waves, spawn ? std::optional<int>(spawn->id) : std::nullopt), u"");
  // Both lists are rebuilt together, so spotFrames_[i] always belongs to spots_[i].
  spots_.clear();
  spotFrames_.clear();
  ReadSpots(level->FirstChildElement("spots"), spots_);
  for (const std::unique_ptr<KpSpot>& spot : spots_) {
    auto frame = std::make_unique<KpFrameEntry>();
    // Each frame is a kSpotSize square centred on its spot: a spot at (500, 300) gets a 100 x 100
    // frame at (450, 250).
    frame->width = frame->height = kSpotSize;
    frame->x = spot->x - kSpotSize * 0.5f;
    frame->y = spot->y - kSpotSize * 0.5f;
    frame->spot = spot.get();
    spotFrames_.push_back(std::move(frame));
  }
  world_->startWorld(1);
  return true;
}

KpTower& WorldAlone::place(int spot, int towerId) {
  const KpProto* proto = world_->protos->find(towerId);
  EXPECT_NE(proto, nullptr) << "tower " << towerId;
  // at() throws std::out_of_range for a spot index beyond the level's spots.
  KpFrameEntry& frame = *spotFrames_.at(static_cast<std::size_t>(spot));
  frame.visible = false;
  // The tower stands at the frame's centre, which is the spot itself, and is given the hidden
  // frame as its spot.
  return *world_->addTower(*proto, frame.x + frame.width * 0.5f, frame.y + frame.height * 0.5f, &frame);
}

std::unique_ptr<KpTower> LooseTower(KpWorld& world, int protoId, float x, float y) {
  auto tower = std::make_unique<KpTower>(world);
  tower->init(world.protos->find(protoId));
  // Both the logical and the drawn position are set, so logic and drawing start at the same point.
  tower->x = tower->drawX = x;
  tower->y = tower->drawY = y;
  return tower;
}

KpEnemy& SpawnInFirstWave(KpWorld& world, int unitId) {
  // The level needs at least one wave with an entry; the new entry copies that entry's y, so it
  // uses the same lane.
  KpWaveProto* wave = world.waves->waves().front();
  auto* entry = new KpWaveEntry(wave);
  entry->unitId = unitId;
  entry->y = wave->entries.front()->y;
  entry->x = KpWaveEntry::kMadeAtRunTime;
  wave->entries.push_back(entry);
  return *world.spawnUnit(entry, world.findSpawnPoint());
}

KpEnemy& WorldAlone::spawn(int unitId, float x, float y, bool bare) {
  KpEnemy& unit = SpawnInFirstWave(*world_, unitId);
  // A bare unit loses every modifier it spawned with.
  if (bare) DeleteAllPointers(unit.modifiers);
  // Both the position and the shown position are moved, so logic and drawing agree on the new
  // place.
  unit.x = unit.shownX = x;
  unit.y = unit.shownY = y;
  return unit;
}

void WorldAlone::step(int steps) {
  // Each step is one stepWorld call; zero or negative steps do nothing.
  for (int n = 0; n < steps; ++n) world_->stepWorld();
}

}  // namespace testing_support
