#pragma once

#include <cstdint>

namespace platform {

// A monotonic high-resolution counter and its ticks per second.
std::uint64_t ReadCounter();
std::uint64_t CounterFrequency();
// Returns once the counter has reached the value; at once when it has.
void SleepUntil(std::uint64_t counter);

}  // namespace platform
