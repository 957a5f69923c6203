/*
 * Tests MoveTowards and the seeded random functions. Random and RandomRange share one process-wide
 * sequence. A non-zero seed hashes that seed and is remembered, while a seed of 0 moves on to the
 * last seed plus one, wrapping after the largest. RandomSequence keeps the same kind of state for
 * itself alone. Expected values must match bit for bit, so floats are compared with EXPECT_EQ.
 */
#include "Core/Base/MathScalar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Core/Base/MathRandom.h"

namespace {

struct MoveCase {
  float start;
  float step;
  float target;
  std::vector<std::pair<float, bool>> calls;  // value and result after each call
};

TEST(MathMoveTowardsTest, StepsUntilItReportsArrival) {
  // A call reports true only when the gap left is smaller than the step. A step that lands exactly
  // on the target reports false, and the next call, with a gap of zero, reports true. Overshooting
  // clamps to the target, as with 0 towards 1 by 2. The steps 0.5 and 0.375 are exact in binary,
  // so the values compare exactly.
  const MoveCase cases[] = {
      {0.0f, 0.5f, 1.0f, {{0.5f, false}, {1.0f, false}, {1.0f, true}}},
      {0.0f, 2.0f, 1.0f, {{1.0f, true}}},
      {1.0f, 0.375f, 0.0f, {{0.625f, false}, {0.25f, false}, {0.0f, true}}},
      {3.0f, 1.0f, 3.0f, {{3.0f, true}}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " towards " << c.target << " by " << c.step);
    float value = c.start;
    for (const auto& [expectedValue, expectedResult] : c.calls) {
      EXPECT_EQ(math::MoveTowards(value, c.step, c.target), expectedResult);
      EXPECT_EQ(value, expectedValue);
    }
  }
}

// Expected values worked out independently from the hash in 32-bit unsigned
// arithmetic; written as hex floats because they must match to the bit.
constexpr float kRandomOfSeed0 = 0x1.2892aap-5f;
constexpr float kRandomOfSeed1 = 0x1.058db2p-3f;  // hash 0x20B1B623, 0.12771167
constexpr float kRandomOfSeed2 = 0x1.c72af6p-2f;  // 0.44449982
constexpr float kRandomOfSeed3 = 0x1.9ed502p-5f;

TEST(MathRandomTest, MatchesTheHashOfTheSeed) {
  const std::pair<std::uint32_t, float> cases[] = {
      {1u, kRandomOfSeed1},
      {2u, kRandomOfSeed2},
      {3u, kRandomOfSeed3},
      {0x12345678u, 0x1.c8442cp-2f},
      {0xFFFFFFFFu, 0x1.88cf92p-1f},
      {15891457u, 0x1.fffffep-1f},  // hash 0xFFFFFF61 rounds down to the float below 2^32
      {26244664u, 1.0f},            // hash 0xFFFFFFA2 rounds up to 2^32
  };
  for (const auto& [seed, expected] : cases) {
    // The last case shows that Random can return exactly 1.0, so its range includes 1.
    EXPECT_EQ(math::Random(seed), expected) << "seed " << seed;
  }
}

TEST(MathRandomTest, RangeScalesTheSameHash) {
  EXPECT_EQ(math::RandomRange(-5.0f, 3.0f, 1), -0x1.fd3928p+1f);
  EXPECT_EQ(math::RandomRange(20.0f, 100.0f, 7), 0x1.572258p+4f);
  // A range from 0 to 1 must return the unscaled value bit for bit, and an empty range must return
  // its one value.
  EXPECT_EQ(math::RandomRange(0.0f, 1.0f, 2), kRandomOfSeed2);
  EXPECT_EQ(math::RandomRange(4.5f, 4.5f, 9), 4.5f);
}

TEST(MathRandomTest, SeedZeroContinuesFromTheLastSeedUsed) {
  // Random(41) sets the remembered seed. The next three draws, made through both functions, must
  // be the values of seeds 42, 43 and 44.
  math::Random(41);
  const float first = math::Random(0);
  const float second = math::RandomRange(0.0f, 1.0f, 0);
  const float third = math::Random(0);
  EXPECT_EQ(first, math::Random(42));
  EXPECT_EQ(second, math::Random(43));
  EXPECT_EQ(third, math::Random(44));
}

TEST(MathRandomTest, SequenceWrapsAroundAfterTheLargestSeed) {
  math::Random(0xFFFFFFFFu);
  // After the largest seed the sequence wraps to seed 0, whose value cannot be asked for directly
  // because 0 means continue. Seed 1 follows.
  EXPECT_EQ(math::Random(0), kRandomOfSeed0);
  EXPECT_EQ(math::Random(0), kRandomOfSeed1);
}

TEST(MathRandomTest, ASequenceOfItsOwnDrawsTheSameHashesUndisturbedByTheProcessSequence) {
  // The sequence seeded with 41 ignores the process-wide calls made in between, and Range draws
  // from the same counter as Next.
  math::RandomSequence world(41);
  const float first = world.Next();
  math::Random(7);
  math::Random(0);
  const float second = world.Range(0.0f, 1.0f);
  EXPECT_EQ(first, math::Random(42));
  EXPECT_EQ(second, math::Random(43));
  world.Seed(0xFFFFFFFFu);
  EXPECT_EQ(world.Next(), kRandomOfSeed0);
}

// The sequence must start afresh in every run, which only a new process shows.
TEST(MathRandomDeathTest, EveryRunStartsTheSequenceAtSeedOne) {
  // The threadsafe style runs the child as a fresh execution of the test binary, so earlier tests
  // have not moved its sequence. std::_Exit ends the child with the code without running exit
  // handlers.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool repeats =
            math::Random(0) == kRandomOfSeed1 && math::Random(0) == kRandomOfSeed2 && math::Random(0) == kRandomOfSeed3;
        std::_Exit(repeats ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
