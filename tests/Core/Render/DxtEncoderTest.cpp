#include "Core/Render/DxtEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Core/Render/DxtAlpha.h"
#include "tests/Support/CaseNames.h"

namespace {

using Pixels = std::vector<std::uint32_t>;  // 0xAARRGGBB, row by row

// The colour of each texel of a block in four-shade mode, 0x00RRGGBB.
std::array<std::uint32_t, 16> DecodeBlockColour(const std::uint8_t* block) {
  const auto expand = [](int c) {
    const int r = c >> 11, g = c >> 5 & 63, b = c & 31;
    return std::array<int, 3>{r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
  };
  const auto e0 = expand(block[0] | block[1] << 8);
  const auto e1 = expand(block[2] | block[3] << 8);
  std::array<std::array<int, 3>, 4> shades{e0, e1};
  for (std::size_t c = 0; c < 3; ++c) {
    shades[2][c] = (2 * e0[c] + e1[c]) / 3;
    shades[3][c] = (e0[c] + 2 * e1[c]) / 3;
  }
  const std::uint32_t indices = block[4] | block[5] << 8 | block[6] << 16 | static_cast<std::uint32_t>(block[7]) << 24;
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t k = 0; k < 16; ++k) {
    const auto& s = shades[indices >> (2 * k) & 3u];
    colours[k] = static_cast<std::uint32_t>(s[0] << 16 | s[1] << 8 | s[2]);
  }
  return colours;
}

int LargestChannelError(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)));
  }
  return worst;
}

std::vector<std::uint8_t> Encode(const Pixels& pixels, int width, int height) {
  const int blocksWide = (width + 3) / 4;
  std::vector<std::uint8_t> blocks(static_cast<std::size_t>(blocksWide * ((height + 3) / 4) * 16));
  render::EncodeDxt5(reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height, width * 4, blocks.data(),
                     blocksWide * 16);
  return blocks;
}

Pixels Repeat(std::uint32_t pixel) { return Pixels(16, pixel); }

Pixels AlphaRamp() {
  Pixels block;
  for (std::uint32_t k = 0; k < 16; ++k) block.push_back((k * 17) << 24 | 0x00336699u);
  return block;
}

// Red falls as green rises: the bounding box's main diagonal would miss both ends.
Pixels RedToGreen() {
  Pixels block;
  for (std::uint32_t k = 0; k < 16; ++k) block.push_back(0xFF000000u | (255 - k * 17) << 16 | (k * 17) << 8);
  return block;
}

// Black under alpha 0 beside a light colour: only the visible one counts.
Pixels HalfTransparent() {
  Pixels block;
  for (int k = 0; k < 16; ++k) block.push_back(k % 2 ? 0xFFE0C0A0u : 0x00000000u);
  return block;
}

struct EncodeCase {
  std::string name;
  Pixels block;  // 4 x 4
  // The largest error of a visible texel's colour channel, and of an alpha
  // other than 0 and 255, which stay exact.
  int colourTolerance;
  int alphaTolerance;
};

class DxtEncoderTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(DxtEncoderTest, DecodesCloseToTheVisiblePixels) {
  const EncodeCase& c = GetParam();
  const std::vector<std::uint8_t> block = Encode(c.block, 4, 4);
  const render::BlockAlpha alpha = render::DecodeBlockAlpha(render::ImageCompression::kDxt5, block.data());
  const std::array<std::uint32_t, 16> colours = DecodeBlockColour(block.data() + 8);
  EXPECT_GE(block[8] | block[9] << 8, block[10] | block[11] << 8);
  for (std::size_t k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    const int expectedAlpha = static_cast<int>(c.block[k] >> 24);
    if (expectedAlpha == 0 || expectedAlpha == 255) {
      EXPECT_EQ(alpha[k], expectedAlpha);
    } else {
      EXPECT_LE(std::abs(alpha[k] - expectedAlpha), c.alphaTolerance);
    }
    if (expectedAlpha > 0) {
      EXPECT_LE(LargestChannelError(colours[k], c.block[k]), c.colourTolerance);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, DxtEncoderTest,
                         ::testing::Values(EncodeCase{"OpaqueWhite", Repeat(0xFFFFFFFFu), 0, 0},
                                           EncodeCase{"FlatColour", Repeat(0xFF4080C0u), 4, 0},
                                           EncodeCase{"Transparent", Repeat(0x00000000u), 0, 0},
                                           // Half a step of 255 / 7; a five-bit channel rounds by up to 4.
                                           EncodeCase{"AlphaRamp", AlphaRamp(), 4, 19},
                                           // Four shades over the whole ramp, less the inset.
                                           EncodeCase{"RedToGreen", RedToGreen(), 48, 0},
                                           EncodeCase{"HalfTransparent", HalfTransparent(), 4, 0}),
                         testing_support::RowName());

// A picture of 5 x 6 is two blocks wide and two high; blocks past its edge
// repeat the last row and column, and rows of blocks lie pitch bytes apart.
TEST(DxtEncoderEdgeTest, EdgeBlocksRepeatTheLastRowAndColumn) {
  constexpr int kWidth = 5;
  constexpr int kHeight = 6;
  Pixels pixels(kWidth * kHeight, 0xFF000000u);
  for (int y = 0; y < kHeight; ++y) pixels[static_cast<std::size_t>(y * kWidth + 4)] = 0xFFFFFFFFu;
  const std::vector<std::uint8_t> blocks = Encode(pixels, kWidth, kHeight);
  ASSERT_EQ(blocks.size(), 64u);
  for (const std::size_t right : {std::size_t{16}, std::size_t{48}}) {
    for (const std::uint32_t colour : DecodeBlockColour(blocks.data() + right + 8)) EXPECT_EQ(colour, 0xFFFFFFu);
  }
  for (const std::size_t left : {std::size_t{0}, std::size_t{32}}) {
    for (const std::uint32_t colour : DecodeBlockColour(blocks.data() + left + 8)) EXPECT_EQ(colour, 0u);
  }
}

}  // namespace
