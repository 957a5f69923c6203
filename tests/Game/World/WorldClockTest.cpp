// The world's clock turns frames of any length into whole steps: a second of
// frames is sixty steps at any frame rate, and a stall is let go, told once.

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
    EXPECT_EQ(due.droppedSeconds, 0.0f);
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

TEST(WorldClockTest, AStallIsLetGoAtTheCapAndToldOnce) {
  WorldClock clock;
  const WorldClock::Due first = clock.advance(2.0f);
  EXPECT_EQ(first.steps, WorldClock::kMaxStepsPerFrame);
  EXPECT_NEAR(first.droppedSeconds, 2.0f - WorldClock::kMaxStepsPerFrame * WorldClock::kStep, 1e-4f);
  const WorldClock::Due second = clock.advance(1.0f);
  EXPECT_EQ(second.steps, WorldClock::kMaxStepsPerFrame);
  EXPECT_EQ(second.droppedSeconds, 0.0f) << "the same stall";
  EXPECT_EQ(clock.advance(WorldClock::kStep).steps, 1) << "nothing of the stall is caught up";
  EXPECT_GT(clock.advance(1.0f).droppedSeconds, 0.0f) << "a new stall";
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
