// The scenario fixture itself: levels load, the clock follows the game speed
// and the player is offered what the tower menu offers; and the spot purchase
// the fixture's player uses.

#include "tests/Support/WorldScenario.h"

#include <gtest/gtest.h>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/World/KpWaves.h"

namespace {

using testing_support::LevelRun;
using testing_support::WorldScenario;

// Spot 0 is open from the start. Spot 1 carries type 1 and a cost of 40 gold, so it starts closed
// until bought. The single wave holds one unit.
constexpr const char* kSmallLevel = R"(<map><li>kp/data/maps/e1_l1/background.png</li><budget>250</budget>
<points><point id="1" x="-40" y="240"><p name="spawn" value="1"/></point>
<point id="2" x="1064" y="240"><p name="goal" value="1"/></point></points>
<links><link sid="1" eid="2" anchor_x="500" anchor_y="240"/></links>
<spots><spot x="300" y="330"/><spot x="600" y="330"><p name="type" value="1"/><p name="cost_gold" value="40"/></spot></spots>
<waves><wave timeout="5" spawn="1"><e id="1" upgrade="1" x="0" y="0"/></wave></waves></map>)";

// The fixture itself is the test class here, so these tests check what the other map tests rely
// on.
TEST_F(WorldScenario, LoadsTheLevelTheTestWritesAndStepsItsClockByTheGameSpeed) {
  ASSERT_TRUE(level().loadLevelText(kSmallLevel));
  KpMap& map = level().map();
  EXPECT_EQ(map.screenState, kScreenPlay);
  EXPECT_EQ(level().money(), 250);
  ASSERT_EQ(map.mapImages->spotFrames().size(), 2u);
  EXPECT_EQ(map.waves->waves().size(), 1u);

  map.gameSpeed = 2.0f;
  const float before = map.gameTime;
  level().step(1.5f);
  // Speed 2 over 1.5 seconds of steps gives 3 seconds of game time. The tolerance allows for the
  // float sum of the frame steps.
  EXPECT_NEAR(map.gameTime - before, 3.0f, 1e-3f);
}

TEST_F(WorldScenario, LoadsCampaignLevelsOfBothModes) {
  ASSERT_TRUE(level().loadCampaignLevel(1, 1, 4));
  EXPECT_EQ(level().life(), 25.0f);
  // A second load in the same fixture reports the new level's life, 1, not the first level's 25.
  ASSERT_TRUE(level().loadCampaignLevel(3, 0, 0));
  EXPECT_EQ(level().life(), 1.0f);
  EXPECT_FALSE(level().loadCampaignLevel(1, 7, 7)) << "no such level";
}

TEST_F(WorldScenario, OffersWhatTheMenuOffersAtItsPrices) {
  // The first level opens the first tower and its first tier only.
  ASSERT_TRUE(level().loadLevelText(kSmallLevel));
  // Tower 10000 costs 70, so the build below leaves 250 - 70 = 180.
  EXPECT_EQ(level().buildPrice(10000), 70.0f);
  EXPECT_EQ(level().buildPrice(20000), 0.0f) << "not open on the first level";
  EXPECT_EQ(level().buildPrice(10001), 0.0f) << "a tier is no build";
  EXPECT_EQ(level().buildPrice(1), 0.0f) << "a unit is no build";
  EXPECT_EQ(level().build(7, 10000), nullptr) << "no such spot";
  EXPECT_EQ(level().build(1, 10000), nullptr) << "not bought yet";
  EXPECT_FALSE(level().upgrade(0, 10001)) << "no tower there";

  ASSERT_NE(level().build(0, 10000), nullptr);
  EXPECT_EQ(level().money(), 180);
  EXPECT_EQ(level().build(0, 10000), nullptr) << "taken";
  EXPECT_EQ(level().upgradePrice(0, 10002), 0.0f) << "not open on the first level";
  EXPECT_EQ(level().upgradePrice(0, 10001), 60.0f);
  // The first tier costs 60: 180 - 60 leaves 120.
  ASSERT_TRUE(level().upgrade(0, 10001));
  EXPECT_EQ(level().money(), 120);
  EXPECT_EQ(level().upgradePrice(0, 10001), 0.0f) << "the tier it has";
  // Half of the tier's and its base's costs come back.
  ASSERT_TRUE(level().sell(0));
  // Half of the 70 build cost plus the 60 tier is 65.
  EXPECT_EQ(level().money(), 120 + 65);
  EXPECT_EQ(level().towerOn(0), nullptr);
  EXPECT_NE(level().build(0, 10000), nullptr) << "free again";

  // Where the second tier is open, skipping the first costs both.
  ASSERT_TRUE(level().loadLevelText(kSmallLevel, 0, 2));
  ASSERT_NE(level().build(0, 10000), nullptr);
  // A tower with no tier yet pays for the first tier as well as the second: 60 + 90 = 150.
  EXPECT_EQ(level().upgradePrice(0, 10002), 60.0f + 90.0f);
}

TEST_F(WorldScenario, ASpotWithAPriceOpensOnceBoughtAndOnlyWhenPaid) {
  ASSERT_TRUE(level().loadLevelText(kSmallLevel));
  KpMap& map = level().map();
  // Frame 1 is the spot with cost_gold 40. It starts closed and is drawn with an image other than
  // the plain one.
  KpFrameEntry* spot = map.mapImages->spotFrames()[1];
  ASSERT_FALSE(spot->spot->open);
  EXPECT_NE(spot->image, map.mapImages->pictures().plain);

  map.wallet->money = 39;
  // With 39 gold, one short of 40, the purchase fails and neither the money nor the spot changes.
  EXPECT_FALSE(map.buySpot(spot));
  EXPECT_EQ(level().money(), 39);
  EXPECT_FALSE(spot->spot->open);

  map.wallet->money = 100;
  EXPECT_TRUE(map.buySpot(spot));
  // 100 - 40 leaves 60, and the opened spot switches to the plain image.
  EXPECT_EQ(level().money(), 60);
  EXPECT_TRUE(spot->spot->open);
  EXPECT_EQ(spot->image, map.mapImages->pictures().plain);
  EXPECT_FALSE(map.buySpot(spot)) << "bought already";
  EXPECT_EQ(level().money(), 60);
  EXPECT_FALSE(map.buySpot(map.mapImages->spotFrames()[0])) << "open from the start";
  EXPECT_FALSE(map.buySpot(nullptr));

  // The profile keeps it bought: the level's next start finds it open.
  ASSERT_TRUE(level().loadLevelText(kSmallLevel));
  EXPECT_TRUE(map.mapImages->spotFrames()[1]->spot->open);
}

}  // namespace
