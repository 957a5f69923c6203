#include "Platform/ImageDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/Support/CaseNames.h"
#include "tests/Support/TestsFolder.h"

namespace {

using platform::ImageType;

using Bytes = std::vector<std::uint8_t>;

constexpr int kDeviceSide = 16384;

Bytes Fixture(const std::string& name) {
  std::ifstream in(testing_support::InTestsFolder("Platform/Fixtures/Images") / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Decoded {
  bool ok = false;
  platform::DecodedImage image;
  std::string error;
};

Decoded Decode(const Bytes& file, ImageType type) {
  Decoded out;
  out.ok = platform::DecodeImage(file.data(), file.size(), type, kDeviceSide, &out.image, &out.error);
  return out;
}

// The fixtures are one picture of 13 x 7 pixels in sixteen colours, with runs
// and without: alone, with some pixels transparent, and in grey, each beside
// its PNG, which libpng reads.
struct FormatCase {
  const char* name;
  const char* file;
  ImageType type;
  const char* png;
  // The most a channel may differ: JPEG loses a little, and 16-bit colours
  // keep five bits of each channel.
  int tolerance;
};

class ImageFormatsTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ImageFormatsTest, GivesThePixelsOfThePicturesPng) {
  const Decoded expected = Decode(Fixture(GetParam().png), ImageType::kPng);
  const Decoded decoded = Decode(Fixture(GetParam().file), GetParam().type);
  ASSERT_TRUE(expected.ok) << expected.error;
  ASSERT_TRUE(decoded.ok) << decoded.error;
  ASSERT_EQ(decoded.image.width, expected.image.width);
  ASSERT_EQ(decoded.image.height, expected.image.height);
  // A pixel that cannot be seen has no colour to compare.
  const auto visible = [](std::uint32_t argb) { return argb >> 24 ? argb : 0; };
  int worst = 0;
  std::size_t worstAt = 0;
  for (std::size_t i = 0; i < expected.image.pixels.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int difference = std::abs(static_cast<int>(visible(decoded.image.pixels[i]) >> shift & 0xFF) -
                                      static_cast<int>(visible(expected.image.pixels[i]) >> shift & 0xFF));
      if (difference > worst) {
        worst = difference;
        worstAt = i;
      }
    }
  }
  EXPECT_LE(worst, GetParam().tolerance) << "at pixel " << worstAt % 13 << ", " << worstAt / 13 << ": " << std::hex
                                         << decoded.image.pixels[worstAt] << " for " << expected.image.pixels[worstAt];
}

TEST_P(ImageFormatsTest, IsRefusedCutInHalf) {
  Bytes file = Fixture(GetParam().file);
  file.resize(file.size() / 2);
  const Decoded decoded = Decode(file, GetParam().type);
  EXPECT_FALSE(decoded.ok);
  EXPECT_FALSE(decoded.error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ImageFormatsTest,
    ::testing::Values(FormatCase{"Gif", "picture.gif", ImageType::kGif, "picture.png", 0},
                      FormatCase{"GifInterlaced", "picture-interlaced.gif", ImageType::kGif, "picture.png", 0},
                      FormatCase{"GifTransparent", "alpha.gif", ImageType::kGif, "alpha.png", 0},
                      FormatCase{"Bmp24Bits", "picture.bmp", ImageType::kBmp, "picture.png", 0},
                      FormatCase{"Bmp4BitPalette", "picture-palette.bmp", ImageType::kBmp, "picture.png", 0},
                      FormatCase{"BmpOs2Palette", "picture-os2.bmp", ImageType::kBmp, "picture.png", 0},
                      FormatCase{"BmpRle8", "picture-rle.bmp", ImageType::kBmp, "picture.png", 0},
                      FormatCase{"BmpRle4", "picture-rle4.bmp", ImageType::kBmp, "picture.png", 0},
                      FormatCase{"Bmp16BitMasks", "picture-555.bmp", ImageType::kBmp, "picture.png", 7},
                      FormatCase{"Bmp32BitMasksWithAlpha", "alpha.bmp", ImageType::kBmp, "alpha.png", 0},
                      FormatCase{"Tga24BitsBottomUp", "picture.tga", ImageType::kTga, "picture.png", 0},
                      FormatCase{"TgaRle", "picture-rle.tga", ImageType::kTga, "picture.png", 0},
                      FormatCase{"TgaColourMapped", "picture-mapped.tga", ImageType::kTga, "picture.png", 0},
                      FormatCase{"Tga32BitsTopDown", "alpha.tga", ImageType::kTga, "alpha.png", 0},
                      FormatCase{"TgaGreyRle", "grey.tga", ImageType::kTga, "grey.png", 0},
                      FormatCase{"Jpeg", "picture.jpg", ImageType::kJpg, "picture.png", 4},
                      FormatCase{"JpegProgressive", "picture-progressive.jpg", ImageType::kJpg, "picture.png", 4},
                      FormatCase{"JpegGrey", "grey.jpg", ImageType::kJpg, "grey.png", 4},
                      FormatCase{"JpegCmyk", "picture-cmyk.jpg", ImageType::kJpg, "picture.png", 4}),
    testing_support::RowName());

// A 2 x 1 GIF with a colour table of two entries and the LZW codes given, each
// three bits wide: 4 clears the table, 5 ends the data.
Bytes GifOfCodes(std::initializer_list<std::uint32_t> codes) {
  Bytes bytes = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
  bytes.insert(bytes.end(), {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2});
  Bytes data;
  std::uint32_t bits = 0;
  std::uint32_t held = 0;
  for (const std::uint32_t code : codes) {
    bits |= code << held;
    held += 3;
    for (; held >= 8; held -= 8, bits >>= 8) data.push_back(static_cast<std::uint8_t>(bits));
  }
  if (held > 0) data.push_back(static_cast<std::uint8_t>(bits));
  bytes.push_back(static_cast<std::uint8_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  bytes.insert(bytes.end(), {0, 0x3B});
  return bytes;
}

// A 1 x 1 colour-mapped TGA with a map of two entries and that index.
Bytes MappedTga(std::uint8_t index) {
  Bytes bytes = {0, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0x20};
  bytes.insert(bytes.end(), {0, 0, 0, 255, 255, 255, index});
  return bytes;
}

// An RLE8 bitmap, 1 x 1 unless told, with a palette of one entry and those
// runs.
Bytes RunsBmp(const Bytes& runs, std::uint8_t width = 1, std::uint8_t height = 1) {
  Bytes bytes = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 40 + 4, 0, 0, 0};
  const Bytes info = {40, 0, 0, 0, width, 0, 0, 0, height, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0};
  bytes.insert(bytes.end(), info.begin(), info.end());
  bytes.resize(14 + 32, 0);
  // One colour used, of which one is important, and that colour.
  bytes.insert(bytes.end(), {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
  bytes.insert(bytes.end(), runs.begin(), runs.end());
  for (std::size_t i = 0; i < 4; ++i) bytes[2 + i] = static_cast<std::uint8_t>(bytes.size() >> (8 * i));
  return bytes;
}

// A GIF of one colour coded as tightly as LZW allows: each code the previous
// one and one pixel more, until the table is full, then its longest code
// again and again.
Bytes FlatGif(std::uint32_t width, std::uint32_t height) {
  constexpr std::uint32_t kFirstFree = 6;
  constexpr std::uint32_t kTableSize = 4096;
  Bytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
  for (const std::uint32_t side : {width, height})
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(side), static_cast<std::uint8_t>(side >> 8)});
  bytes.insert(bytes.end(), {0x81, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  bytes.insert(bytes.end(), {0x2C, 0, 0, 0, 0, bytes[6], bytes[7], bytes[8], bytes[9], 0, 2});
  Bytes data;
  std::uint64_t pending = 0;
  std::uint32_t held = 0;
  const auto put = [&](std::uint32_t code, std::uint32_t bits) {
    pending |= std::uint64_t{code} << held;
    for (held += bits; held >= 8; held -= 8, pending >>= 8) data.push_back(static_cast<std::uint8_t>(pending));
  };
  put(0, 3);
  std::uint64_t painted = 1;
  std::uint32_t next = kFirstFree;
  std::uint32_t bits = 3;
  while (painted < std::uint64_t{width} * height) {
    const std::uint32_t code = std::min(next, kTableSize - 1);
    put(code, bits);
    painted += code - kFirstFree + 2;
    if (next < kTableSize && ++next == 1u << bits && bits < 12) ++bits;
  }
  if (held > 0) data.push_back(static_cast<std::uint8_t>(pending));
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t length = std::min<std::size_t>(255, data.size() - at);
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                 data.begin() + static_cast<std::ptrdiff_t>(at + length));
  }
  bytes.insert(bytes.end(), {0, 0x3B});
  return bytes;
}

// The check of what a header claims against the file's size holds each
// format to the best rate it can code pixels at: a picture coded at that rate
// is not refused.
TEST(ImageDecoderTest, APictureCodedAsTightlyAsItsFormatAllowsLoads) {
  const Decoded gif = Decode(FlatGif(2048, 2048), ImageType::kGif);
  ASSERT_TRUE(gif.ok) << gif.error;
  EXPECT_EQ(gif.image.pixels.front(), 0xFFFFFFFFu);
  EXPECT_EQ(gif.image.pixels.back(), 0xFFFFFFFFu);
  // 255 rows of one run of 255 pixels and the mark of the row's end.
  Bytes runs;
  for (int row = 0; row < 255; ++row) runs.insert(runs.end(), {255, 0, 0, 0});
  runs.insert(runs.end(), {0, 1});
  const Decoded bmp = Decode(RunsBmp(runs, 255, 255), ImageType::kBmp);
  ASSERT_TRUE(bmp.ok) << bmp.error;
  EXPECT_EQ(bmp.image.pixels.back(), 0xFF000000u);
}

struct DamagedCase {
  const char* name;
  ImageType type;
  Bytes bytes;
};

class DamagedImageTest : public ::testing::TestWithParam<DamagedCase> {};

// Never a crash, a read past the file, a loop or a huge allocation: a
// refusal, with its reason.
TEST_P(DamagedImageTest, IsRefused) {
  ASSERT_FALSE(GetParam().bytes.empty());
  const Decoded decoded = Decode(GetParam().bytes, GetParam().type);
  EXPECT_FALSE(decoded.ok);
  EXPECT_EQ(decoded.error, "truncated or damaged");
}

// The files of the names damaged.* were found by fuzzing the image library
// the game read these formats with before: on them it crashed (GIF, TGA),
// asked for 4 GiB (BMP) or never ended (JPEG).
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedImageTest,
    ::testing::Values(DamagedCase{"GifFrameAfterAStrayByte", ImageType::kGif, Fixture("damaged.gif")},
                      DamagedCase{"TgaIndicesBeyondItsColourMap", ImageType::kTga, Fixture("damaged.tga")},
                      DamagedCase{"BmpPaletteLongerThanTheFile", ImageType::kBmp, Fixture("damaged.bmp")},
                      DamagedCase{"JpegBytesAstrayBeforeItsScan", ImageType::kJpg, Fixture("damaged.jpg")},
                      DamagedCase{"GifIndexBeyondItsColourTable", ImageType::kGif, GifOfCodes({4, 1, 3, 5})},
                      // After the first index only code 6 may come that is no index.
                      DamagedCase{"GifCodeNotYetDefined", ImageType::kGif, GifOfCodes({4, 1, 7, 5})},
                      DamagedCase{"GifEndBeforeThePixels", ImageType::kGif, GifOfCodes({4, 1, 5})},
                      DamagedCase{"TgaIndexBeyondItsColourMap", ImageType::kTga, MappedTga(2)},
                      // A run of index 1 in a palette of one.
                      DamagedCase{"BmpIndexBeyondItsPalette", ImageType::kBmp, RunsBmp({1, 1, 0, 1})},
                      DamagedCase{"BmpRunsWithoutTheirEnd", ImageType::kBmp, RunsBmp({1, 0, 0, 0})}),
    testing_support::RowName());

// The tables' builders make files that decode: what each damaged row breaks
// is the one thing it says.
TEST(DamagedImageTest, TheBuildersMakeFilesThatDecode) {
  EXPECT_TRUE(Decode(GifOfCodes({4, 1, 1, 5}), ImageType::kGif).ok);
  EXPECT_TRUE(Decode(MappedTga(1), ImageType::kTga).ok);
  EXPECT_TRUE(Decode(RunsBmp({1, 0, 0, 1}), ImageType::kBmp).ok);
}

}  // namespace
