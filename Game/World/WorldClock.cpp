#include "Game/World/WorldClock.h"

namespace {

// Frame times are rounded floats: a 60 Hz frame may fall a hair short of a
// step, and it should still take one.
constexpr double kTolerance = 1e-6;

}  // namespace

WorldClock::Due WorldClock::advance(float gameSeconds) {
  Due due;
  if (!(gameSeconds > 0.0f)) return due;
  pending_ += gameSeconds;
  while (pending_ + kTolerance >= kStep && due.steps < kMaxStepsPerFrame) {
    pending_ -= kStep;
    ++due.steps;
  }
  const bool capped = pending_ + kTolerance >= kStep;
  if (capped && !stalled_) due.droppedSeconds = static_cast<float>(pending_);
  if (capped) pending_ = 0.0;
  if (pending_ < 0.0) pending_ = 0.0;
  stalled_ = capped;
  return due;
}

void WorldClock::reset() {
  pending_ = 0.0;
  stalled_ = false;
}
