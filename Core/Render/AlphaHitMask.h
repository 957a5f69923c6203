#pragma once

#include <cstdint>
#include <vector>

namespace render {

// One bit per pixel, row by row (bit width * y + x), telling whether the
// pixel is opaque enough for a mouse test to hit it.
class AlphaHitMask {
 public:
  AlphaHitMask() = default;
  explicit AlphaHitMask(std::uint32_t count) { Resize(count, false); }

  // New bits are clear; with keep, the common prefix survives.
  void Resize(std::uint32_t count, bool keep);

  std::uint32_t GetCount() const { return count_; }
  // False for a bit beyond the mask.
  bool Get(std::uint32_t index) const;
  void Set(bool value, std::uint32_t index);
  // Bits first to first + count - 1 from the alpha byte, the fourth, of
  // each 4-byte pixel: set where it is at least hitFrom. Bits beyond the
  // mask are left out.
  void SetFromAlpha(std::uint32_t first, const std::uint8_t* pixels, std::uint32_t count, std::uint8_t hitFrom);

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t count_ = 0;
};

}  // namespace render
