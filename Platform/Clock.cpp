/*
 * Reads the monotonic clock in nanoseconds and sleeps until a given reading, so both counter
 * values and their frequency are in nanoseconds.
 */
#include "Platform/Clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

namespace {
constexpr std::uint64_t kNanosecondsPerSecond = 1'000'000'000;
}

std::uint64_t ReadCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // 64 bits of nanoseconds cover about 584 years since the clock's start.
  return static_cast<std::uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<std::uint64_t>(now.tv_nsec);
}

std::uint64_t CounterFrequency() { return kNanosecondsPerSecond; }

void SleepUntil(std::uint64_t counter) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(counter / kNanosecondsPerSecond);
  until.tv_nsec = static_cast<long>(counter % kNanosecondsPerSecond);
  // A signal handled meanwhile interrupts the sleep, not the wait.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace platform
