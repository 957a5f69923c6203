/*
 * Paces frames using a period of counter ticks per refresh and a slack of one eighth of that
 * period.
 */
#include "Platform/FramePacer.h"

#include "Platform/Clock.h"

namespace platform {

namespace {
constexpr int kFallbackRefreshRate = 60;
}

FramePacer::FramePacer(int refreshRate)
    : period_(CounterFrequency() / static_cast<std::uint64_t>(refreshRate > 0 ? refreshRate : kFallbackRefreshRate)),
      slack_(period_ / 8) {}

std::uint64_t FramePacer::NextFrameAt(std::uint64_t presentedAt) {
  const std::uint64_t due = frameStart_ + period_;
  // Presents more than slack before due keep the cadence; first, late or vsync-held ones restart
  // it.
  if (started_ && presentedAt + slack_ < due) {
    frameStart_ = due;
  } else {
    frameStart_ = presentedAt;
  }
  started_ = true;
  return frameStart_;
}

}  // namespace platform
