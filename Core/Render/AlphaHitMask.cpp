#include "Core/Render/AlphaHitMask.h"

#include <algorithm>

namespace render {

void AlphaHitMask::Resize(std::uint32_t count, bool keep) {
  const std::size_t bytes = (static_cast<std::size_t>(count) + 7) / 8;
  if (!keep) {
    bytes_.assign(bytes, 0);
  } else {
    bytes_.resize(bytes, 0);
    // Bits past the new end of a shortened last byte would reappear on growth.
    if (count % 8 != 0) bytes_.back() &= static_cast<std::uint8_t>((1u << (count % 8)) - 1);
  }
  if (count == 0) bytes_.shrink_to_fit();
  count_ = count;
}

bool AlphaHitMask::Get(std::uint32_t index) const {
  return index < count_ && (bytes_[index / 8] >> (index % 8) & 1u) != 0;
}

void AlphaHitMask::Set(bool value, std::uint32_t index) {
  if (index >= count_) return;
  const auto bit = static_cast<std::uint8_t>(1u << (index % 8));
  if (value) {
    bytes_[index / 8] |= bit;
  } else {
    bytes_[index / 8] &= static_cast<std::uint8_t>(~bit);
  }
}

// A whole picture's mask is made here, pixel by pixel: the bytes between the
// run's ends are written eight bits at a time.
void AlphaHitMask::SetFromAlpha(std::uint32_t first, const std::uint8_t* pixels, std::uint32_t count,
                                std::uint8_t hitFrom) {
  if (first >= count_) return;
  count = std::min(count, count_ - first);
  const auto hit = [&](std::uint32_t i) { return pixels[static_cast<std::size_t>(i) * 4 + 3] >= hitFrom; };
  std::uint32_t i = 0;
  for (; i < count && (first + i) % 8 != 0; ++i) Set(hit(i), first + i);
  for (; i + 8 <= count; i += 8) {
    std::uint32_t byte = 0;
    for (std::uint32_t bit = 0; bit < 8; ++bit) byte |= static_cast<std::uint32_t>(hit(i + bit)) << bit;
    bytes_[(first + i) / 8] = static_cast<std::uint8_t>(byte);
  }
  for (; i < count; ++i) Set(hit(i), first + i);
}

}  // namespace render
