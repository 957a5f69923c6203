#include "Core/Render/DxtEncoder.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace render {
namespace {

struct Texel {
  int b, g, r, a;
};
using Block = std::array<Texel, 16>;

Block ReadBlock(const std::uint8_t* pixels, int width, int height, int pitch, int x0, int y0) {
  Block block;
  for (int y = 0; y < 4; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(std::min(y0 + y, height - 1)) * pitch;
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(std::min(x0 + x, width - 1)) * 4;
      block[static_cast<std::size_t>(y * 4 + x)] = {p[0], p[1], p[2], p[3]};
    }
  }
  return block;
}

// Eight levels evenly from the block's lowest alpha to its highest, both
// stored as they are.
void EncodeAlpha(const Block& block, std::uint8_t* out) {
  int low = 255;
  int high = 0;
  for (const Texel& t : block) {
    low = std::min(low, t.a);
    high = std::max(high, t.a);
  }
  out[0] = static_cast<std::uint8_t>(high);
  out[1] = static_cast<std::uint8_t>(low);
  std::uint64_t indices = 0;
  if (high > low) {
    const int range = high - low;
    for (std::size_t i = 0; i < 16; ++i) {
      const int level = ((block[i].a - low) * 7 + range / 2) / range;
      // Index 0 is the highest, 1 the lowest, 2 to 7 the levels between from the top down.
      const int index = level == 7 ? 0 : level == 0 ? 1 : 8 - level;
      indices |= static_cast<std::uint64_t>(index) << (3 * i);
    }
  }
  for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<std::uint8_t>(indices >> (8 * i));
}

int Quantise(int value, int bits) { return (value * ((1 << bits) - 1) + 127) / 255; }

int Expand(int value, int bits) { return value << (8 - bits) | value >> (2 * bits - 8); }

std::uint16_t Pack565(const Texel& t) {
  return static_cast<std::uint16_t>(Quantise(t.r, 5) << 11 | Quantise(t.g, 6) << 5 | Quantise(t.b, 5));
}

Texel Unpack565(std::uint16_t c) { return {Expand(c & 31, 5), Expand(c >> 5 & 63, 6), Expand(c >> 11, 5), 0}; }

int Distance(const Texel& a, const Texel& b) {
  const int r = a.r - b.r;
  const int g = a.g - b.g;
  const int blue = a.b - b.b;
  return r * r + g * g + blue * blue;
}

// The two ends lie on the diagonal of the colours' bounding box that follows
// how green and blue vary with red, drawn in by a sixteenth of its length so
// that the four shades spread over the colours rather than their extremes.
void EncodeColour(const Block& block, std::uint8_t* out) {
  const bool anyVisible = std::any_of(block.begin(), block.end(), [](const Texel& t) { return t.a > 0; });
  const auto counts = [anyVisible](const Texel& t) { return !anyVisible || t.a > 0; };
  Texel low{255, 255, 255, 0};
  Texel high{0, 0, 0, 0};
  Texel sum{0, 0, 0, 0};
  int count = 0;
  for (const Texel& t : block) {
    if (!counts(t)) continue;
    low = {std::min(low.b, t.b), std::min(low.g, t.g), std::min(low.r, t.r), 0};
    high = {std::max(high.b, t.b), std::max(high.g, t.g), std::max(high.r, t.r), 0};
    sum = {sum.b + t.b, sum.g + t.g, sum.r + t.r, 0};
    ++count;
  }
  int greenWithRed = 0;
  int blueWithRed = 0;
  for (const Texel& t : block) {
    if (!counts(t)) continue;
    const int red = t.r * count - sum.r;
    greenWithRed += red * (t.g * count - sum.g) / 16;
    blueWithRed += red * (t.b * count - sum.b) / 16;
  }
  if (greenWithRed < 0) std::swap(low.g, high.g);
  if (blueWithRed < 0) std::swap(low.b, high.b);
  const auto inset = [](int& from, int& to) {
    const int step = (to - from) / 16;
    from += step;
    to -= step;
  };
  inset(low.r, high.r);
  inset(low.g, high.g);
  inset(low.b, high.b);
  std::uint16_t c0 = Pack565(high);
  std::uint16_t c1 = Pack565(low);
  // Decoders may read a block whose first end is not the larger as three
  // shades and a transparent one.
  if (c0 < c1) std::swap(c0, c1);
  std::uint32_t indices = 0;
  if (c0 != c1) {
    const Texel e0 = Unpack565(c0);
    const Texel e1 = Unpack565(c1);
    const std::array<Texel, 4> shades = {e0, e1,
                                         Texel{(2 * e0.b + e1.b) / 3, (2 * e0.g + e1.g) / 3, (2 * e0.r + e1.r) / 3, 0},
                                         Texel{(e0.b + 2 * e1.b) / 3, (e0.g + 2 * e1.g) / 3, (e0.r + 2 * e1.r) / 3, 0}};
    for (std::size_t i = 0; i < 16; ++i) {
      std::uint32_t best = 0;
      int bestDistance = Distance(block[i], shades[0]);
      for (std::uint32_t s = 1; s < 4; ++s) {
        const int distance = Distance(block[i], shades[s]);
        if (distance < bestDistance) {
          bestDistance = distance;
          best = s;
        }
      }
      indices |= best << (2 * i);
    }
  }
  out[0] = static_cast<std::uint8_t>(c0);
  out[1] = static_cast<std::uint8_t>(c0 >> 8);
  out[2] = static_cast<std::uint8_t>(c1);
  out[3] = static_cast<std::uint8_t>(c1 >> 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(indices >> (8 * i));
}

}  // namespace

void EncodeDxt5(const std::uint8_t* pixels, int width, int height, int pitch, std::uint8_t* blocks, int blockPitch) {
  for (int y = 0; y < height; y += 4) {
    std::uint8_t* out = blocks + static_cast<std::ptrdiff_t>(y / 4) * blockPitch;
    for (int x = 0; x < width; x += 4, out += 16) {
      const Block block = ReadBlock(pixels, width, height, pitch, x, y);
      // Most of a sprite sheet is clear space: such a block is all zeros.
      if (std::all_of(block.begin(), block.end(), [](const Texel& t) { return t.a == 0; })) {
        std::fill(out, out + 16, std::uint8_t{0});
        continue;
      }
      EncodeAlpha(block, out);
      EncodeColour(block, out + 8);
    }
  }
}

}  // namespace render
