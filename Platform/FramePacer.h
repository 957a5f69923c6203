#pragma once

#include <cstdint>

namespace platform {

// Holds frames to the display's refresh where the driver's vertical sync does
// not: after each present it says when the next frame may begin. A present
// whose swap already waited for the display is held no further, so the two
// never add up; a frame that came late begins at once, and the cadence starts
// over from it instead of catching up with a burst of frames.
class FramePacer {
 public:
  // Times are ticks of the platform counter (Clock.h). A rate of 0 (unknown)
  // paces at 60 Hz.
  explicit FramePacer(int refreshRate);

  std::uint64_t NextFrameAt(std::uint64_t presentedAt);

 private:
  std::uint64_t period_;
  // Nearer than this to a whole period, a present is taken as one that the
  // display's sync held.
  std::uint64_t slack_;
  std::uint64_t frameStart_ = 0;
  bool started_ = false;
};

}  // namespace platform
