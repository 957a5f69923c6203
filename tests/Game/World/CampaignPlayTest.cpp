// Every campaign level played through to its end. The build order the level
// was designed with wins it, and without towers it is lost. The win comes to
// one end whatever the frame rate and whether the map is drawn, and a second
// play in the same process ends as the first: the world moves in whole steps
// of game time, draws from a sequence seeded at the level's start, and
// drawing writes none of it. The build order acts before the world's steps,
// so that its commands land on the same steps at every frame rate.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <functional>
#include <ostream>

#include "Core/File/Profiles.h"
#include "Core/Render/Render.h"
#include "Game/Data/LevelRewards.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/World/KpWallet.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/MapRecording.h"
#include "tests/Support/WorldScenario.h"

namespace testing_support {

void PrintTo(const CampaignBuildOrder& order, std::ostream* out) { *out << order.name; }

}  // namespace testing_support

namespace {

using testing_support::BuildOrderPlayer;
using testing_support::CampaignBuildOrder;

// Longer than any level lasts at double speed.
constexpr float kMaxFrameSeconds = 900.0f;

struct Outcome {
  bool won = false;
  float life = 0.0f;
  int leaks = 0;
  int money = 0;
  int stars = 0;
  float gameTime = 0.0f;

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << (o.won ? "won" : "lost") << ", life " << o.life << ", leaks " << o.leaks << ", money " << o.money
             << ", stars " << o.stars << ", game time " << o.gameTime;
}

struct Frames {
  const char* name;
  int perSecond;
  bool drawn;
};

constexpr Frames kReference{"60 a second, never drawn", 60, false};
// Each rate and each way of drawing at least once, at the least cost: several
// steps a frame with a draw between, many frames a step with and without a
// draw between. A sanitised build plays a level in seconds, and every play
// counts fourteen times.
constexpr Frames kOthers[] = {
    {"30 a second, drawn", 30, true},
    {"144 a second, never drawn", 144, false},
    {"144 a second, drawn", 144, true},
};

class CampaignPlay : public testing_support::WorldScenario {
 protected:
  // One play of the level from its start at double speed, the build order
  // taking its steps before the world's steps. The spots a play buys stay
  // bought in the profile, as a player's do: every play starts without them.
  Outcome Play(const CampaignBuildOrder& order, const Frames& frames) {
    KpMap& map = level().map();
    ForgetBoughtSpots();
    std::function<void(KpMap&)> draw;
    if (frames.drawn) draw = [this](KpMap& shown) { Record(shown); };
    level().setFrames(frames.perSecond, draw);
    EXPECT_TRUE(level().loadCampaignLevel(order.mode, order.episode, order.level));
    map.gameSpeed = 2.0f;
    BuildOrderPlayer player(level(), order.steps);
    map.beforeWorldStep = [&player] { player.play(); };
    const bool ended = level().runToEnd(kMaxFrameSeconds);
    map.beforeWorldStep = {};
    EXPECT_TRUE(ended) << frames.name;
    EXPECT_FALSE(player.refusedStep()) << frames.name << ": the game refused step " << *player.refusedStep();
    Outcome outcome;
    outcome.won = level().won();
    outcome.life = level().life();
    outcome.leaks = map.wallet->leakedCount;
    outcome.money = level().money();
    outcome.stars = outcome.won ? StarsForLife(map.life, map.maxLife) : 0;
    outcome.gameTime = map.gameTime;
    return outcome;
  }

 private:
  static void ForgetBoughtSpots() {
    tinyxml2::XMLElement* profile = file::Profiles::Instance()->GetCurrentProfile();
    if (tinyxml2::XMLElement* owned = profile ? profile->FirstChildElement("owned") : nullptr)
      profile->DeleteChild(owned);
  }

  void Record(KpMap& map) {
    render::Render& render = *game().GetRender();
    EXPECT_EQ(testing_support::RecordMapFrame(render, map), QL_OK);
    render.DiscardScene();
  }
};

class CampaignPlayTest : public CampaignPlay, public ::testing::WithParamInterface<CampaignBuildOrder> {
 protected:
  Outcome Play(const Frames& frames) { return CampaignPlay::Play(GetParam(), frames); }
};

TEST_P(CampaignPlayTest, IsWonByItsBuildOrderAlikeAtAnyFrameRateDrawnOrNotAndWhenPlayedAgain) {
  const Outcome reference = Play(kReference);
  EXPECT_TRUE(reference.won) << "its build order wins it: " << reference;
  EXPECT_EQ(Play(kReference), reference) << "played again in the same process";
  for (const Frames& frames : kOthers) EXPECT_EQ(Play(frames), reference) << frames.name;
}

TEST_P(CampaignPlayTest, IsLostWithoutTowers) {
  const CampaignBuildOrder& order = GetParam();
  ASSERT_TRUE(level().loadCampaignLevel(order.mode, order.episode, order.level));
  level().map().gameSpeed = 2.0f;
  ASSERT_TRUE(level().runToEnd(kMaxFrameSeconds));
  EXPECT_TRUE(level().lost()) << "life " << level().life() << ", game time " << level().map().gameTime;
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignPlayTest, ::testing::ValuesIn(testing_support::CampaignBuildOrders()),
                         testing_support::RowName());

}  // namespace
