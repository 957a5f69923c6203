#pragma once

#include <cstdint>

namespace math {

// A sequence of numbers on [0, 1], each the hash of a counter: a sequence
// seeded with s draws the hashes of s + 1, s + 2 and so on, wrapping after
// 0xFFFFFFFF. Hashes from 0xFFFFFF80 up round to exactly 1. Two sequences
// never disturb each other, so what only looks can draw from its own without
// changing what the world draws.
class RandomSequence {
 public:
  explicit RandomSequence(std::uint32_t seed = 0) : last_(seed) {}

  // The next draw is the hash of seed + 1.
  void Seed(std::uint32_t seed) { last_ = seed; }
  float Next();
  // a + (b - a) * Next(), rounded in the order the game's figures expect.
  float Range(float a, float b);

 private:
  std::uint32_t last_;
};

// The process-wide sequence, for what only looks. A seed of 0 continues it
// (the last seed used plus one, starting from 1), so every run draws the same
// numbers; any other seed draws the hash of that seed and continues from it.
float Random(std::uint32_t seed);
float RandomRange(float a, float b, std::uint32_t seed);

}  // namespace math
