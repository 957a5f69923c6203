#pragma once

#include <cstdint>
#include <cstdlib>

namespace testing_support {

// The sum of the differences of the red, green and blue channels of two
// ARGB pixels.
inline int ColourDistance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift < 24; shift += 8)
    sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return sum;
}

}  // namespace testing_support
