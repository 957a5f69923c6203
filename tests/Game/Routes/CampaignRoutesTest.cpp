/*
 * Loads each campaign level file under the game data root into a route map and checks that it has
 * a goal and at least one spawn point. It then checks that every point id the level's waves start
 * from is one of those spawn points. Next it builds lane routes from the map and the wave lanes,
 * and walks each spawn point's route to the goal link by link. On every link, each lane the waves
 * use from that spawn must get at least ten route points.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/Routes/KpRouteBuilder.h"
#include "Game/Routes/RouteMap.h"
#include "tests/Game/Data/CampaignLevelFiles.h"
#include "tests/Game/Routes/LevelWaveLanes.h"

namespace {

// Every wave of every built level starts at a spawn point, every spawn point
// reaches the goal over the level's links, and every lane its waves walk
// there gets a route of many points.
TEST(CampaignRoutesTest, EverySpawnPointReachesTheGoal) {
  const std::vector<std::filesystem::path> levels = campaign_test::CampaignLevelFiles();
  ASSERT_FALSE(levels.empty());
  for (const auto& level : levels) {
    SCOPED_TRACE(level.string());
    tinyxml2::XMLDocument document;
    const std::filesystem::path path = std::filesystem::path(LF_GAME_DATA_ROOT) / level;
    ASSERT_EQ(document.LoadFile(path.string().c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* mapElement = document.FirstChildElement("map");
    ASSERT_NE(mapElement, nullptr);
    RouteMap map;
    map.load(*mapElement, 1.0f);
    const KpPoint* goal = map.findGoalPoint();
    ASSERT_NE(goal, nullptr);
    const std::vector<const KpPoint*> spawns = map.spawnPoints();
    ASSERT_FALSE(spawns.empty());

    // Reads the spawn point ids and lane keys that the level's waves use.
    const route_test::LevelWaveLanes waves(mapElement->FirstChildElement("waves"));
    for (const int id : waves.spawnPointIds()) {
      const KpPoint* point = map.findPoint(id);
      EXPECT_TRUE(point && std::find(spawns.begin(), spawns.end(), point) != spawns.end())
          << "waves start at point " << id << ", which is no spawn point";
    }
    KpRouteBuilder builder;
    builder.build(map, waves, u"no such cache");
    for (const KpPoint* spawn : spawns) {
      SCOPED_TRACE(spawn->id);
      const std::vector<int> route = map.findRoute(*spawn, *goal);
      // A route needs at least the spawn and the goal, so fewer than two ids means no path was
      // found.
      ASSERT_GE(route.size(), 2u);
      EXPECT_EQ(route.front(), spawn->id);
      EXPECT_EQ(route.back(), goal->id);
      for (std::size_t i = 1; i < route.size(); ++i) {
        // Consecutive ids on the route must be joined by a link of the map.
        const KpLink* link = map.findLink(*map.findPoint(route[i - 1]), *map.findPoint(route[i]));
        ASSERT_NE(link, nullptr);
        // Only the lane keys waves actually take from this spawn are checked, on every link of its
        // route.
        for (const int lane : waves.laneKeysFrom(spawn->id)) {
          LaneRoute points;
          builder.getRoute(link, lane, points);
          EXPECT_GE(points.size(), 10u) << "lane " << lane;
        }
      }
    }
  }
}

}  // namespace
