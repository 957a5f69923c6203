#pragma once

#include <time.h>

#include <chrono>

namespace game_bench {

// Processor time of the calling thread: the main thread's share, without the
// graphics driver's threads.
inline std::chrono::nanoseconds ThreadTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace game_bench
