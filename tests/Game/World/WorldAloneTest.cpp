// The world made alone, with no window, atlases, sounds or screens: a level of
// the test's own is played to its end by stepping the world, and it tells the
// game around it what happens through its events.

#include "tests/Support/WorldAlone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaves.h"
#include "tests/Game/Data/ProtoFixtures.h"

namespace {

// A gun that kills a unit in two hits, and a unit worth 7 that costs a life.
constexpr const char* kTowers =
    "id;parent;type;levelid;cost;r;strength;cooldown;speed;ammoid;aimed\n"
    "90000;-1;1;0;100;600;50;0.5;-1;2004;0\n";
constexpr const char* kUnits =
    "id;health;speed;r;cost;strength\n"
    "91000;100;60;50;7;1\n";
constexpr const char* kAmmo =
    "id;parent;type;r;speed\n"
    "2004;-1;4;40;0\n";

// One road past a build spot, and a wave of two units.
constexpr const char* kLevel =
    "<map><points><p id=\"1\" x=\"0\" y=\"300\"><p name=\"spawn\" value=\"1\"/></p>"
    "<p id=\"2\" x=\"1200\" y=\"300\"><p name=\"goal\" value=\"1\"/></p></points>"
    "<links><l sid=\"1\" eid=\"2\"/></links>"
    "<spots><spot x=\"600\" y=\"450\"/></spots>"
    "<waves><wave id=\"1\" timeout=\"1\" spawn=\"1\"><e id=\"91000\"/><e id=\"91000\" x=\"1\"/></wave></waves></map>";

// The world of a test that counts what it is told.
class CountingWorld : public KpWorld {
 public:
  void levelWon() override { ++wins; }
  void onLifeLost() override { ++lifeLosses; }
  void tellTutorial(const base::WString& event) override { events.push_back(event); }

  int wins = 0;
  int lifeLosses = 0;
  std::vector<base::WString> events;
};

class WorldAloneTest : public ::testing::Test {
 protected:
  WorldAloneTest() : world_(new CountingWorld), alone_(std::unique_ptr<KpWorld>(world_)) {}

  void SetUp() override {
    proto_fixtures::LoadLibrary(*alone_.world().protos, kUnits, kTowers, kAmmo);
    ASSERT_TRUE(alone_.loadLevelText(kLevel));
    alone_.world().life = alone_.world().maxLife = 25.0f;
  }

  CountingWorld* world_;
  testing_support::WorldAlone alone_;
};

TEST_F(WorldAloneTest, ATowerDefendsTheLevelToItsEndByStepsAlone) {
  KpWorld& world = alone_.world();
  alone_.place(0, 90000);
  int steps = 0;
  for (; world_->wins == 0 && steps < 60 * 120; ++steps) alone_.step();
  EXPECT_EQ(world_->wins, 1);
  EXPECT_EQ(world.wallet->killMoney, 2 * 7)
      << "every unit killed and paid for " << world.wallet->leakedCount << " " << steps << " "
      << world.waves->getWaveCount() << " " << world.wallet->comboBonus;
  EXPECT_EQ(world.wallet->leakedCount, 0);
  EXPECT_EQ(world_->lifeLosses, 0);
  EXPECT_FLOAT_EQ(world.gameTime, static_cast<float>(steps) / 60.0f);
  EXPECT_FALSE(world_->events.empty()) << "the waves' moments reach the tutorial";
}

TEST_F(WorldAloneTest, AUnitAtTheGoalCostsLifeOnceAndTellsTheGame) {
  KpWorld& world = alone_.world();
  KpEnemy& unit = alone_.spawn(91000, 1190.0f, 300.0f);
  world.onUnitReachedBase(&unit);
  world.onUnitReachedBase(&unit);
  EXPECT_EQ(world_->lifeLosses, 1);
  EXPECT_EQ(world.wallet->leakedCount, 1);
  EXPECT_LT(world.life, 25.0f);
}

}  // namespace
