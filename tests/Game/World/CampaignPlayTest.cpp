// Every campaign level played through to its end. The campaign design's
// build order for the level wins it with lives to spare, whether its steps
// come before the world's steps or from a player's hand on the tower menu
// that taps an item the frame its menu has opened, at 30, 60 or 144 frames
// a second; a hardcore order wins too by such a hand at 20 frames a second
// and by a slower one at 60 whose taps come 30 or 60 steps apart. Without
// towers the level is lost. With the build order and more commands (the first wave called
// early, every spell cast, one refused and its offer answered, a stretch at
// normal speed, pauses, a sale, taps at the edges of walking units) the
// level comes to one end, through one world second by second, whatever the
// frame rate or its changes and whether the map is drawn; a later play in
// the same process ends as the first: the world moves in whole steps of
// game time, draws from a sequence seeded at the level's start, decides when
// a spell is ready by its steps, picks a tapped unit by where it stands, and
// drawing writes none of it. The commands land on the same steps at every
// frame rate: given before the world's steps, or as a player's hand gives
// them, between two frames, the frames then ending on the commands' steps;
// both ways end alike. The build order's steps and the sale are taps on the
// tower menu, which opens and closes in real time: the hand leaves it time
// to open, or to go, at every frame rate before its next tap.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <span>
#include <sstream>
#include <string>

#include "Core/Base/MathRandom.h"
#include "Core/File/Profiles.h"
#include "Core/Render/Render.h"
#include "Game/Data/LevelRewards.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/World/KpWallet.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/MapRecording.h"
#include "tests/Support/MenuHand.h"
#include "tests/Support/PlayCommands.h"
#include "tests/Support/WorldScenario.h"

namespace testing_support {

void PrintTo(const CampaignBuildOrder& order, std::ostream* out) { *out << order.name; }

}  // namespace testing_support

namespace {

using testing_support::BuildOrderPlayer;
using testing_support::BuildStep;
using testing_support::CampaignBuildOrder;
using testing_support::CommandAnswer;
using testing_support::CommandWay;
using testing_support::MenuHand;
using testing_support::PlayCommand;
using testing_support::PlayCommandPlayer;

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

// What a play with commands came to: its end, its commands with the build
// order's taps, what the game made of each, and the world at each second of
// game time.
struct Replay {
  Outcome outcome;
  std::vector<PlayCommand> commands;
  std::vector<CommandAnswer> answers;
  std::vector<std::uint64_t> fingerprints;
};

// Empty when the play matches the reference; else where it first parts.
std::string Differences(const Replay& reference, const Replay& play) {
  std::ostringstream out;
  if (!(play.outcome == reference.outcome)) out << "ends " << play.outcome << ", not " << reference.outcome << "; ";
  const auto [answer, referenceAnswer] = std::ranges::mismatch(play.answers, reference.answers);
  if (answer != play.answers.end() || referenceAnswer != reference.answers.end()) {
    out << "answers ";
    if (answer != play.answers.end()) out << *answer;
    out << " where the reference ";
    if (referenceAnswer != reference.answers.end()) out << *referenceAnswer;
    out << "; ";
  }
  const auto [second, referenceSecond] = std::ranges::mismatch(play.fingerprints, reference.fingerprints);
  if (second != play.fingerprints.end() || referenceSecond != reference.fingerprints.end())
    out << "the world parts at second " << (second - play.fingerprints.begin());
  return out.str();
}

// No frame rate: each frame's time is drawn between 1 and 100 ms from a
// sequence seeded by the level's row.
constexpr int kRandomFrameTimes = 0;

struct Frames {
  const char* name;
  int perSecond;
  bool drawn;
};

constexpr Frames kReference{"60 a second, never drawn", 60, false};
// A player's hand on the tower menu: the frames a second, and the fewest
// steps of the world between two of its taps (none: it taps an item the
// frame its menu has opened).
struct Hand {
  int framesPerSecond;
  std::int64_t tapSteps;
};
// A hand gives every build order at each of these rates.
constexpr Hand kHands[] = {{30, 0}, {60, 0}, {144, 0}};
// Hardcore ends at its one leak: its orders are also given at 20 frames a
// second, and at 60 by a slower hand whose taps come 30 and 60 steps apart
// (a quarter and a half second at double speed).
constexpr Hand kHardcoreHands[] = {{20, 0}, {30, 0}, {60, 0}, {144, 0}, {60, 30}, {60, 60}};
// However its order is given, a normal level is won with these lives left:
// one that its order wins by a life turns on a single step of the world.
// Hardcore has one life, and its levels are won.
constexpr int kNormalMode = 1;
constexpr float kLivesToSpareOnNormal = 3.0f;
// Each rate and each way of drawing: several steps a frame and many frames
// a step, steady or changing at every frame, and so slow that the world
// cannot keep up; each with a draw between frames and without.
constexpr Frames kConditions[] = {
    {"30 a second, drawn", 30, true},
    {"144 a second, never drawn", 144, false},
    {"random 1 to 100 ms, drawn", kRandomFrameTimes, true},
    {"3 a second, never drawn", 3, false},
    {"144 a second, drawn", 144, true},
    {"30 a second, never drawn", 30, false},
    {"random 1 to 100 ms, never drawn", kRandomFrameTimes, false},
    {"3 a second, drawn", 3, true},
    {"60 a second, drawn", 60, true},
};
// A sanitised build plays a level in seconds and every play counts
// fourteen times: a level plays two of the conditions in turn, each way in
// turn, and the fourteen levels together play every condition both ways.
constexpr std::size_t kConditionsPerLevel = 2;
constexpr CommandWay kWays[] = {CommandWay::kBetweenFrames, CommandWay::kBeforeSteps};

std::string HandName(const Hand& hand) {
  std::string name = "by hand at " + std::to_string(hand.framesPerSecond) + " a second";
  if (hand.tapSteps > 0) name += ", taps " + std::to_string(hand.tapSteps) + " steps apart";
  return name;
}

const char* WayName(CommandWay way) { return way == CommandWay::kBeforeSteps ? "before the steps" : "between frames"; }

class CampaignPlay : public testing_support::WorldScenario {
 protected:
  // One play of the level from its start at double speed, the build order
  // taking its steps before the world's steps. The spots a play buys and the
  // embers a won level gives stay in the profile, as a player's do: every
  // play starts without them.
  Outcome Play(const CampaignBuildOrder& order, const Frames& frames) {
    BuildOrderPlayer player(level(), order.steps);
    Start(order, frames, [&player] { player.play(); });
    const Outcome outcome = Finish(frames, [] {});
    EXPECT_FALSE(player.refusedStep()) << frames.name << ": the game refused step " << *player.refusedStep();
    return outcome;
  }

  // The same with the build order given by a player's hand on the tower
  // menu, between frames at the hand's frame rate, never drawn.
  Outcome PlayByHand(const CampaignBuildOrder& order, const Hand& pace) {
    MenuHand hand(level(), pace.tapSteps);
    BuildOrderPlayer player(level(), order.steps, [&hand](const BuildStep& step) { return hand.take(step); });
    const Frames frames{"by hand", pace.framesPerSecond, false};
    Start(order, frames, {});
    const Outcome outcome = Finish(frames, [&player] { player.play(); });
    EXPECT_FALSE(player.refusedStep()) << HandName(pace) << ": the game refused step " << *player.refusedStep();
    return outcome;
  }

  // The same with the replay's commands given the way told. Without a
  // reference, the commands are given before the steps, the tower sold is
  // the build order's first, and a hand takes the order's steps on the tower
  // menu, its taps joining the commands; with one, the reference's commands
  // and taps are given again.
  Replay PlayWithCommands(const CampaignBuildOrder& order, const Frames& frames, CommandWay way,
                          std::uint32_t frameSeed, const Replay* reference) {
    std::unique_ptr<PlayCommandPlayer> commands;
    MenuHand hand(
        level(), testing_support::kMenuTapSteps,
        [&commands](testing_support::HandMove move, const BuildStep& step) { return commands->giveNow(move, step); },
        [&commands](std::int64_t from, std::int64_t to) { return commands->commandBetween(from, to); });
    BuildOrderPlayer player(level(), order.steps, [&hand](const BuildStep& step) { return hand.take(step); });
    Start(order, frames, [&] {
      commands->beforeStep();
      if (!reference) player.play();
    });
    commands = std::make_unique<PlayCommandPlayer>(
        level(), reference ? nullptr : &player,
        reference ? reference->commands : testing_support::ReplayCommands(level().map(), FirstBuiltSpot(order)), way);
    level().setFrameTimes(
        [&commands, wanted = FrameTimes(frames, frameSeed)]() mutable { return commands->frameTime(wanted()); },
        DrawFor(frames));
    Replay replay;
    replay.outcome = Finish(frames, [&] { commands->betweenFrames(); });
    if (!reference) {
      EXPECT_FALSE(player.refusedStep()) << "the game refused step " << *player.refusedStep() << " on its menu";
    }
    replay.commands = commands->commands();
    replay.answers = commands->answers();
    replay.fingerprints = commands->fingerprints();
    // The frames no longer ask the commands, which go now.
    level().setFrames(kReference.perSecond);
    return replay;
  }

 private:
  void Start(const CampaignBuildOrder& order, const Frames& frames, std::function<void()> beforeWorldStep) {
    ForgetBoughtSpots();
    level().map().profile->setGems(0);
    level().setFrames(frames.perSecond == kRandomFrameTimes ? kReference.perSecond : frames.perSecond, DrawFor(frames));
    EXPECT_TRUE(level().loadCampaignLevel(order.mode, order.episode, order.level));
    level().map().wallet->gems = 0;
    level().map().gameSpeed = 2.0f;
    level().map().updateSpeedButtons();
    level().map().beforeWorldStep = std::move(beforeWorldStep);
  }

  Outcome Finish(const Frames& frames, const std::function<void()>& betweenFrames) {
    KpMap& map = level().map();
    const bool ended = level().runUntil(
        [&] {
          betweenFrames();
          return level().ended();
        },
        kMaxFrameSeconds);
    map.beforeWorldStep = {};
    EXPECT_TRUE(ended) << frames.name;
    Outcome outcome;
    outcome.won = level().won();
    outcome.life = level().life();
    outcome.leaks = map.wallet->leakedCount;
    outcome.money = level().money();
    outcome.stars = outcome.won ? StarsForLife(map.life, map.maxLife) : 0;
    outcome.gameTime = map.gameTime;
    return outcome;
  }

  // Each frame's time as the condition has it.
  static std::function<float()> FrameTimes(const Frames& frames, std::uint32_t seed) {
    if (frames.perSecond == kRandomFrameTimes)
      return [sequence = math::RandomSequence(seed)]() mutable { return sequence.Range(0.001f, 0.1f); };
    return [time = 1.0f / static_cast<float>(frames.perSecond)] { return time; };
  }

  std::function<void(KpMap&)> DrawFor(const Frames& frames) {
    if (!frames.drawn) return {};
    return [this](KpMap& shown) { Record(shown); };
  }

  static int FirstBuiltSpot(const CampaignBuildOrder& order) {
    const auto build =
        std::ranges::find(order.steps, testing_support::BuildStep::kBuild, &testing_support::BuildStep::kind);
    return build == order.steps.end() ? 0 : build->spot;
  }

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
  // The row's place in the table, which picks its frame conditions.
  static std::size_t Row() {
    const std::vector<CampaignBuildOrder>& orders = testing_support::CampaignBuildOrders();
    const auto row = std::ranges::find_if(
        orders, [](const CampaignBuildOrder& order) { return std::string(order.name) == GetParam().name; });
    return static_cast<std::size_t>(row - orders.begin());
  }
  Replay PlayWithCommands(const Frames& frames, CommandWay way, const Replay* reference) {
    return CampaignPlay::PlayWithCommands(GetParam(), frames, way, static_cast<std::uint32_t>(Row() + 1), reference);
  }
};

// The table of plays with commands, for a person to read: each play's end
// and the commands the game refused.
void PrintReplay(const CampaignBuildOrder& order, const Frames& frames, CommandWay way, const Replay& replay) {
  std::cout << "replay " << order.name << " | " << frames.name << " | " << WayName(way) << " | " << replay.outcome
            << " | refused:";
  for (const CommandAnswer& answer : replay.answers)
    if (!answer.taken) std::cout << ' ' << answer;
  std::cout << '\n';
}

// Lives left, 0 for a level lost.
float LivesLeft(const Outcome& outcome) { return outcome.won ? outcome.life : 0.0f; }

TEST_P(CampaignPlayTest, IsWonWithLivesToSpareByItsBuildOrderGivenBeforeTheStepsOrByAHand) {
  const CampaignBuildOrder& order = GetParam();
  const float lives = order.mode == kNormalMode ? kLivesToSpareOnNormal : 1.0f;
  const Outcome beforeTheSteps = Play(order, kReference);
  std::ostringstream row;
  row << "lives left " << order.name << " | before the steps " << LivesLeft(beforeTheSteps);
  EXPECT_GE(LivesLeft(beforeTheSteps), lives) << "its build order given before the steps: " << beforeTheSteps;
  const std::span<const Hand> hands = order.mode == kNormalMode ? std::span<const Hand>(kHands) : kHardcoreHands;
  for (const Hand& pace : hands) {
    const Outcome byHand = PlayByHand(order, pace);
    row << " | " << HandName(pace) << " " << LivesLeft(byHand);
    EXPECT_GE(LivesLeft(byHand), lives) << "its build order given " << HandName(pace) << ": " << byHand;
  }
  std::cout << row.str() << '\n';
}

TEST_P(CampaignPlayTest, EndsAlikeWithCommandsAtAnyFrameRateDrawnOrNotAndWhenPlayedAgain) {
  const Replay reference = PlayWithCommands(kReference, CommandWay::kBeforeSteps, nullptr);
  PrintReplay(GetParam(), kReference, CommandWay::kBeforeSteps, reference);
  const auto answered = [&](PlayCommand::Kind kind, bool taken) {
    return std::ranges::any_of(reference.answers, [&](const CommandAnswer& answer) {
      return answer.command.kind == kind && answer.taken == taken;
    });
  };
  // The first level offers no spells.
  if (answered(PlayCommand::kCast, true) || answered(PlayCommand::kCast, false)) {
    EXPECT_TRUE(answered(PlayCommand::kCast, false)) << "a cast while the spell recharges is refused";
  }
  EXPECT_TRUE(answered(PlayCommand::kEarlyWave, true)) << "the first wave is called early";
  EXPECT_TRUE(answered(PlayCommand::kPause, true)) << "the game pauses";
  EXPECT_TRUE(answered(PlayCommand::kSelect, true)) << "a tap at a unit's edge selects it";
  const auto onItem = [&](BuildStep::Kind kind) {
    return std::ranges::count_if(reference.answers, [&](const CommandAnswer& answer) {
      const PlayCommand& command = answer.command;
      return command.kind == PlayCommand::kOrderMove && command.move == testing_support::HandMove::kTapOnItem &&
             command.orderStep.kind == kind && answer.taken;
    });
  };
  EXPECT_GT(onItem(BuildStep::kBuild), 0) << "the build order builds on the tower menu";
  EXPECT_GT(onItem(BuildStep::kUpgrade), 0) << "the build order upgrades on the tower menu";
  EXPECT_EQ(onItem(BuildStep::kSell), 1) << "the tower is sold on its menu";
  for (std::size_t n = 0; n < kConditionsPerLevel; ++n) {
    const std::size_t play = Row() * kConditionsPerLevel + n;
    const Frames& frames = kConditions[play % std::size(kConditions)];
    const CommandWay way = kWays[(play / std::size(kConditions)) % std::size(kWays)];
    const Replay replay = PlayWithCommands(frames, way, &reference);
    PrintReplay(GetParam(), frames, way, replay);
    EXPECT_EQ(Differences(reference, replay), "") << frames.name << ", " << WayName(way);
  }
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
