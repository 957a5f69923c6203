#pragma once

#include <cstdint>

// Turns frames of any length into whole steps of game time, so that the
// world takes the same steps, and so comes to the same end, at any frame
// rate. A frame that brings less than a step carries it over to the next.
class WorldClock {
 public:
  // A 60 Hz display shows one step a frame, as the campaign was balanced;
  // every timer of the world is a multiple of it or far longer.
  static constexpr float kStep = 1.0f / 60.0f;
  // A quarter second of game time: double speed down to 8 frames a second
  // keeps up, while a longer stall (a level load, a dragged window) is let go
  // rather than caught up in one jump of the world.
  static constexpr int kMaxStepsPerFrame = 15;

  struct Due {
    int steps = 0;
    // Game time let go because the frame brought more than the cap; only
    // the first frame of a stall tells it, so that it is reported once.
    float droppedSeconds = 0.0f;
  };

  // Adds the frame's game time and takes the whole steps it completes.
  Due advance(float gameSeconds);
  // What is left of a step is let go: the world stops here (the level
  // ended, or the game paused in the middle of a frame).
  void dropPending() { pending_ = 0.0; }
  // A new level: nothing pending.
  void reset();

  // The game time of that many steps, without the rounding a running sum
  // of floats would gather over a long level.
  static float timeOf(std::int64_t steps) { return static_cast<float>(static_cast<double>(steps) * kStep); }

 private:
  double pending_ = 0.0;
  bool stalled_ = false;
};
