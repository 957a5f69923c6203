// The world's clock turns frames of any length into whole steps: a second of
// frames is sixty steps at any frame rate, and a run of stalls is let go,
// told once, whole.

#include "Game/World/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "tests/Support/CaseNames.h"

namespace {

struct RateCase {
  const char* name;
  int framesPerSecond;
  float gameSpeed;
  int stepsInTenSeconds;
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

class WorldClockRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(WorldClockRateTest, TakesTheSameStepsForTheSameGameTime) {
  const RateCase& c = GetParam();
  WorldClock clock;
  const float frame = 1.0f / static_cast<float>(c.framesPerSecond);
  int steps = 0;
  int mostInAFrame = 0;
  for (int n = 0; n < c.framesPerSecond * 10; ++n) {
    const WorldClock::Due due = clock.advance(frame * c.gameSpeed);
    EXPECT_EQ(due.endedStall.frames, 0);
    steps += due.steps;
    mostInAFrame = std::max(mostInAFrame, due.steps);
  }
  EXPECT_EQ(steps, c.stepsInTenSeconds);
  EXPECT_EQ(mostInAFrame, static_cast<int>(std::ceil(60.0f * c.gameSpeed / static_cast<float>(c.framesPerSecond))));
}

INSTANTIATE_TEST_SUITE_P(Rates, WorldClockRateTest,
                         ::testing::Values(RateCase{"ThirtyFrames", 30, 1.0f, 600},
                                           RateCase{"SixtyFrames", 60, 1.0f, 600},
                                           RateCase{"OneHundredFortyFourFrames", 144, 1.0f, 600},
                                           RateCase{"ThirtyFramesAtDoubleSpeed", 30, 2.0f, 1200},
                                           RateCase{"OneHundredFortyFourFramesAtDoubleSpeed", 144, 2.0f, 1200}),
                         testing_support::RowName());

// A run of frames that each bring more than the cap is told once, when the
// first frame that keeps up ends it, with everything it let go: a single
// stall, and a machine that falls behind on every frame of a level.
TEST(WorldClockTest, ARunOfStallsIsLetGoAtTheCapAndToldOnceWhole) {
  constexpr double kCapSeconds = WorldClock::kMaxStepsPerFrame * WorldClock::kStep;
  WorldClock clock;
  const WorldClock::Due first = clock.advance(2.0f);
  EXPECT_EQ(first.steps, WorldClock::kMaxStepsPerFrame);
  EXPECT_EQ(first.endedStall.frames, 0) << "the stall goes on";
  const WorldClock::Due second = clock.advance(1.0f);
  EXPECT_EQ(second.steps, WorldClock::kMaxStepsPerFrame);
  EXPECT_EQ(second.endedStall.frames, 0);
  const WorldClock::Due caughtUp = clock.advance(WorldClock::kStep);
  EXPECT_EQ(caughtUp.steps, 1) << "nothing of the stall is caught up";
  EXPECT_EQ(caughtUp.endedStall.frames, 2);
  EXPECT_NEAR(caughtUp.endedStall.seconds, 3.0 - 2.0 * kCapSeconds, 1e-4);
  EXPECT_EQ(clock.advance(WorldClock::kStep).endedStall.frames, 0) << "told once";

  // Three frames a second at double speed, for a minute, until the game
  // stops: every frame lets go what the cap leaves of its 2/3 s.
  constexpr int kSlowFrames = 180;
  for (int frame = 0; frame < kSlowFrames; ++frame)
    ASSERT_EQ(clock.advance(2.0f / 3.0f).endedStall.frames, 0) << "frame " << frame;
  const WorldClock::Stall slow = clock.endStall();
  EXPECT_EQ(slow.frames, kSlowFrames);
  EXPECT_NEAR(slow.seconds, kSlowFrames * (2.0 / 3.0 - kCapSeconds), 1e-3);
  EXPECT_EQ(clock.endStall().frames, 0) << "told once";

  // A paused frame keeps up: it ends a run.
  clock.advance(1.0f);
  EXPECT_EQ(clock.advance(0.0f).endedStall.frames, 1);
  // A new level starts with no run going.
  clock.advance(1.0f);
  clock.reset();
  EXPECT_EQ(clock.endStall().frames, 0);
}

TEST(WorldClockTest, NoTimeOrNoNumberTakesNoStep) {
  WorldClock clock;
  for (const float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_EQ(clock.advance(seconds).steps, 0) << seconds;
  EXPECT_EQ(clock.advance(std::numeric_limits<float>::infinity()).steps, WorldClock::kMaxStepsPerFrame);
  EXPECT_EQ(clock.advance(WorldClock::kStep * 0.5f).steps, 0);
  clock.reset();
  EXPECT_EQ(clock.advance(WorldClock::kStep * 0.5f).steps, 0) << "a level starts with nothing pending";
  EXPECT_EQ(clock.advance(WorldClock::kStep * 0.5f).steps, 1);
}

}  // namespace
