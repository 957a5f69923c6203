/*
 * Checks FramePacer::NextFrameAt against tables of present times. Each case feeds, in order, the
 * times at which a present returned, converted to counter ticks by Ms, and expects the tick at
 * which the next frame may begin. A fresh pacer per case carries the cadence from one present to
 * the next, so the order of presents within a case matters. Results may differ by one
 * microsecond's worth of ticks, since Ms truncates.
 */
#include "Platform/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Platform/Clock.h"

namespace {

using platform::FramePacer;

// Milliseconds in ticks of the platform counter.
std::uint64_t Ms(double ms) {
  // Truncates toward zero: with a counter at 10 MHz, Ms(20) is 200000 ticks and Ms(0.001) is 10.
  return static_cast<std::uint64_t>(ms * static_cast<double>(platform::CounterFrequency()) / 1000.0);
}

struct Present {
  double at;     // when the present returned, ms
  double start;  // when the next frame may begin, ms
};

struct Case {
  const char* name;
  int refreshRate;
  std::vector<Present> presents;
};

TEST(FramePacerTest, HoldsFramesToTheRefreshWhereTheSwapDidNotWait) {
  // At 50 Hz a refresh lasts 20 ms.
  const Case cases[] = {
      {"the first frame begins at once", 50, {{3, 3}}},
      {"a swap that did not wait is held to the refresh", 50, {{0, 0}, {5, 20}}},
      {"the cadence holds from frame to frame", 50, {{0, 0}, {5, 20}, {26, 40}, {43, 60}, {61, 80}}},
      {"a swap that the display held is held no further", 50, {{0, 0}, {20, 20}, {40.1, 40.1}, {59, 59}}},
      {"a late frame begins at once and the cadence starts from it", 50, {{0, 0}, {5, 20}, {70, 70}, {75, 90}}},
      {"an unknown rate paces at 60 Hz", 0, {{0, 0}, {1, 1000.0 / 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer(c.refreshRate);
    for (const Present& present : c.presents) {
      SCOPED_TRACE(present.at);
      EXPECT_NEAR(static_cast<double>(pacer.NextFrameAt(Ms(present.at))), static_cast<double>(Ms(present.start)),
                  static_cast<double>(Ms(0.001)));
    }
  }
}

}  // namespace
