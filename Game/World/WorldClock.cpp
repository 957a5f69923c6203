#include "Game/World/WorldClock.h"

namespace {

// Frame times are rounded floats: a 60 Hz frame may fall a hair short of a
// step, and it should still take one.
constexpr double kTolerance = 1e-6;

}  // namespace

// A frame that brings no game time (paused) keeps up as well as any.
WorldClock::Due WorldClock::advance(float gameSeconds) {
  Due due;
  if (gameSeconds > 0.0f) pending_ += gameSeconds;
  while (pending_ + kTolerance >= kStep && due.steps < kMaxStepsPerFrame) {
    pending_ -= kStep;
    ++due.steps;
  }
  if (pending_ + kTolerance >= kStep) {
    ++stall_.frames;
    stall_.seconds += pending_;
    pending_ = 0.0;
    return due;
  }
  if (pending_ < 0.0) pending_ = 0.0;
  due.endedStall = endStall();
  return due;
}

WorldClock::Stall WorldClock::endStall() {
  const Stall ended = stall_;
  stall_ = {};
  return ended;
}

void WorldClock::reset() {
  pending_ = 0.0;
  stall_ = {};
}
