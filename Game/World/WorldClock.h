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

  // A run of frames that each brought more than the cap: a single stall, or
  // a machine too slow for the speed, where play runs behind real time for
  // as long as the run goes on.
  struct Stall {
    int frames = 0;
    // The game time let go over the whole run.
    double seconds = 0.0;
  };

  struct Due {
    int steps = 0;
    // The run of capped frames that this frame, the first to keep up,
    // ended; told once, whole. No frames when none ended.
    Stall endedStall;
  };

  // Adds the frame's game time and takes the whole steps it completes.
  Due advance(float gameSeconds);
  // What is left of a step is let go: the world stops here (the level
  // ended, or the game paused in the middle of a frame).
  void dropPending() { pending_ = 0.0; }
  // The world stopped while a run of capped frames went on: the run ends
  // here and is handed over once; no frames when none was going.
  Stall endStall();
  // A new level: nothing pending, no run going.
  void reset();

  // The game time of that many steps, without the rounding a running sum
  // of floats would gather over a long level.
  static float timeOf(std::int64_t steps) { return static_cast<float>(static_cast<double>(steps) * kStep); }

 private:
  double pending_ = 0.0;
  Stall stall_;
};
