// libFuzzer entry for level files: the input is read as a level start reads
// it, with the campaign's prototype sheets. A level that is not refused gives
// its budget, layout name and build spots; the lanes its waves walk are
// sampled and walked, its links are measured and stamped with road decals,
// and its schedule runs in a world where every unit dies as it comes, on ever
// longer frames, so that far-off spawn times come too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Game/Data/KpSpot.h"
#include "Game/Data/LevelFile.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/RoadDecals.h"
#include "Game/Routes/KpRouteBuilder.h"
#include "Game/Routes/LevelRouteCheck.h"
#include "Game/Routes/RouteMap.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaveLanes.h"
#include "Game/World/KpWaves.h"
#include "Game/World/LevelWavesCheck.h"
#include "Game/World/WaveWorld.h"
#include "tests/Game/Fuzz/CampaignLibrary.h"
#include "tests/Game/Fuzz/LaneWalk.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"

namespace {

using fuzz_support::Check;

constexpr int kScheduleFrames = 160;
// From 1/64 s the frames grow to years by the last one.
constexpr float kFirstFrame = 1.0f / 64.0f;
constexpr float kFrameGrowth = 1.15f;

// The level's own points, every unit known; whoever runs the schedule kills
// the units.
class LevelWorld : public WaveWorld {
 public:
  explicit LevelWorld(const RouteMap& routes) : routes_(routes) {}

  const KpPoint* findPoint(int id) const override { return routes_.findPoint(id); }
  const KpPoint* findSpawnPoint() const override { return routes_.findSpawnPoint(); }
  bool hasUnit(const KpWaveEntry&) const override { return true; }
  KpEnemy* spawnUnit(KpWaveEntry* entry, const KpPoint* spawnPoint) override {
    return waves->addEnemy(entry, spawnPoint);
  }
  void onUnitRemoved(KpEnemy*) override {}
  void addMoney(int) override {}
  KpWaveHints* waveHints() override { return &hints_; }
  void levelWon() override { won = true; }

  KpWaves* waves = nullptr;
  bool won = false;

 private:
  const RouteMap& routes_;
  KpWaveHints hints_{nullptr};
};

// What the level's curves give the units and the road decals.
void WalkLinks(const RouteMap& routes) {
  for (const KpLink* link : routes.links()) {
    routes.linkLength(link);
    for (const float t : {0.0f, 0.5f, 1.0f}) routes.linkNormalAt(*link, t);
    LinkDecalPoints(routes, *link);
  }
}

void RunSchedule(KpWaves& waves, LevelWorld& world) {
  float frame = kFirstFrame;
  for (int step = 0; step < kScheduleFrames && !world.won; ++step, frame *= kFrameGrowth) {
    for (KpEnemy* unit : waves.enemies()) {
      unit->reachedBase = step % 2 != 0;
      unit->inPlay = 0;
    }
    waves.update(frame);
    if (step % 8 == 7) waves.callNextWaveEarly();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz_support::CampaignLibrary campaign;
  fuzz_support::WriteInput("level.xml", data, size);
  LevelFile file;
  if (!file.load(u"level.xml")) return 0;
  RouteMap routes;
  routes.load(*file.map(), 1.0f);
  if (!RouteMapProblem(routes).empty()) return 0;
  auto* world = new LevelWorld(routes);
  KpWaves waves{std::unique_ptr<WaveWorld>(world)};
  world->waves = &waves;
  const int count = waves.load(file.child("waves"));
  Check(count >= 0 && count <= KpWaves::kMaxWaves, "a level has at most its limit of waves");
  waves.reportUnknownSpawnPoints([&routes](int id) {
    return (id == KpWaveProto::kDefaultSpawner ? routes.findSpawnPoint() : routes.findPoint(id)) != nullptr;
  });
  if (!WaveUnitsProblem(routes, waves, campaign.library).empty()) return 0;

  file.budget();
  if (const std::optional<std::string> image = file.levelImageText()) LayoutFolderOf(LevelLayoutPath(*image));
  KpSpotList spots;
  Check(ReadSpots(file.child("spots"), spots) <= kMaxSpots, "a level has at most its limit of spots");

  const KpPoint* spawn = routes.findSpawnPoint();
  KpRouteBuilder builder;
  // Without a cache beside the level every lane is sampled from the curves.
  builder.build(routes, KpWaveLanes(waves, spawn ? std::optional<int>(spawn->id) : std::nullopt), u"level.cache");
  fuzz_support::WalkLaneRoutes(builder);
  WalkLinks(routes);
  RunSchedule(waves, *world);
  return 0;
}
