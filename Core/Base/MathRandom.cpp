/*
 * Draws floats on [0, 1] by hashing an incrementing counter and scaling the 32-bit hash by 2^-32.
 * Random and RandomRange share one process-wide sequence, created on first use.
 */
#include "Core/Base/MathRandom.h"

#include <bit>

namespace math {
namespace {

constexpr float kTwoToMinus32 = 0x1p-32f;

float Hash(std::uint32_t seed) {
  constexpr std::uint32_t kGoldenRatio = 0x9E3779B9u;
  std::uint32_t x = (seed ^ 0x00BC602Fu) * kGoldenRatio;
  x ^= std::rotl(x, 6);
  x *= kGoldenRatio;
  x += (x >> 12) ^ (x << 5);
  return static_cast<float>(x);
}

RandomSequence& ProcessSequence() {
  static RandomSequence sequence;
  return sequence;
}

RandomSequence& ProcessSequenceFrom(std::uint32_t seed) {
  RandomSequence& sequence = ProcessSequence();
  // Seed(seed - 1) makes the next draw hash seed itself. A seed of 0 leaves the counter where the
  // last call left it.
  if (seed != 0) sequence.Seed(seed - 1);
  return sequence;
}

}  // namespace

float RandomSequence::Next() { return Hash(++last_) * kTwoToMinus32; }

float RandomSequence::Range(float a, float b) { return Hash(++last_) * (b - a) * kTwoToMinus32 + a; }

float Random(std::uint32_t seed) { return ProcessSequenceFrom(seed).Next(); }

float RandomRange(float a, float b, std::uint32_t seed) { return ProcessSequenceFrom(seed).Range(a, b); }

}  // namespace math
