// A Homeward Lamp sends a unit back to its road's start once: a Shellback,
// which heals as it walks back, comes again and walks on past the lamp, and
// its wave ends, with no other tower on the road.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Game/Map/KpMap.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWaves.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/MenuHand.h"
#include "tests/Support/StraightRoadLevel.h"
#include "tests/Support/WorldScenario.h"

namespace {

using testing_support::BuildOrderPlayer;
using testing_support::BuildStep;
using testing_support::MenuHand;

constexpr int kWickPost = 10000;
constexpr int kHomewardLamp = 10200;
// The level stands for 2-2, where the Homeward Lamp is on offer.
constexpr int kEpisode = 1;
constexpr int kLevel = 1;
constexpr int kNormalMode = 1;

// A Shellback and an elder one, ten seconds apart, 30 s after the start, on
// a road of 1104 across the map; a Wick Post grown into a Homeward Lamp
// halfway along, paid from the budget.
const std::string kLevelText = testing_support::StraightRoadLevel(
    1000, R"(<spot x="500" y="330"/>)",
    R"(<wave timeout="30" spawn="1" wipeAward="0"><e id="4" upgrade="1" x="0" y="-65"/>)"
    R"(<e id="4" upgrade="2" x="450" y="-65"/></wave>)");

// Set from the road before running: the wave's start, the second unit's ten
// seconds, and the road walked twice by the slower Shellback (1104 at 24 a
// second, 46 s), a few holds of the lamp (3 s each) and a fifth to spare;
// the level runs at its own speed, a second of frames a second of game time.
constexpr float kWaveStart = 30.0f;
constexpr float kMostGameSeconds = kWaveStart + 10.0f + 1.2f * (2.0f * 46.0f + 3.0f * 3.0f);

class HomewardLampTest : public testing_support::WorldScenario {};

TEST_F(HomewardLampTest, SendsAHealingUnitHomeOnceAndItsWaveEnds) {
  ASSERT_TRUE(level().loadLevelText(kLevelText, kEpisode, kLevel));
  ASSERT_EQ(level().map().difficultyMode, kNormalMode);
  KpMap& map = level().map();
  const std::vector<BuildStep> steps = {testing_support::Build(0, kWickPost), testing_support::Up(0, kHomewardLamp)};
  MenuHand hand(level());
  BuildOrderPlayer builder(level(), steps, [&hand](const BuildStep& step) { return hand.take(step); });
  // Each unit's walk back to the start, seen as a step back along the road.
  std::set<const KpEnemy*> sentBack;
  std::map<const KpEnemy*, float> lastX;
  int stepsBack = 0;
  map.beforeWorldStep = [&] {
    for (const KpEnemy* unit : map.waves->enemies()) {
      const auto last = lastX.find(unit);
      if (last != lastX.end() && unit->x < last->second - 100.0f) {
        ++stepsBack;
        sentBack.insert(unit);
      }
      lastX[unit] = unit->x;
    }
  };
  const bool ended = level().runUntil(
      [&] {
        builder.play();
        return level().ended();
      },
      kMostGameSeconds);
  map.beforeWorldStep = {};
  EXPECT_EQ(builder.stepsTaken(), steps.size()) << "the Homeward Lamp was not built on the tower menu";
  EXPECT_TRUE(ended) << "the wave has not ended after " << map.gameTime << " s of game time";
  EXPECT_TRUE(level().won());
  EXPECT_EQ(sentBack.size(), 2u) << "each Shellback is sent home";
  EXPECT_EQ(stepsBack, 2) << "no Shellback is sent home twice";
}

}  // namespace
