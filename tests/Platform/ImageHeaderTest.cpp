#include "Platform/ImageHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ImageDecoder.h"
#include "tests/Support/CaseNames.h"

namespace {

using platform::ImageType;

using Bytes = std::vector<std::uint8_t>;

void Put16Le(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32Le(Bytes& bytes, std::size_t at, std::uint32_t value) {
  Put16Le(bytes, at, value);
  Put16Le(bytes, at + 2, value >> 16);
}

void Put16Be(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(value);
}

void Put32Be(Bytes& bytes, std::size_t at, std::uint32_t value) {
  Put16Be(bytes, at, value >> 16);
  Put16Be(bytes, at + 2, value);
}

Bytes TgaHeader(std::uint8_t type, std::uint32_t width, std::uint32_t height, std::uint8_t bits) {
  Bytes bytes(18, 0);
  bytes[2] = type;
  Put16Le(bytes, 12, width);
  Put16Le(bytes, 14, height);
  bytes[16] = bits;
  return bytes;
}

Bytes BmpHeader(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression) {
  Bytes bytes(54, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32Le(bytes, 14, 40);
  Put32Le(bytes, 18, static_cast<std::uint32_t>(width));
  Put32Le(bytes, 22, static_cast<std::uint32_t>(height));
  Put16Le(bytes, 28, bits);
  Put32Le(bytes, 30, compression);
  return bytes;
}

// A 10 x 10 screen without a colour table and one frame of 20 x 5 at (5, 0).
Bytes GifWithWideFrame() {
  Bytes bytes = {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0, 0, 0};
  const Bytes frame = {0x2C, 5, 0, 0, 0, 20, 0, 5, 0, 0, 2, 1, 0, 0, 0x3B};
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  return bytes;
}

// SOI, an APP0 segment of 16 bytes, then a frame of one component.
Bytes JpegHeader(std::uint8_t frameMarker, std::uint32_t width = 64, std::uint32_t height = 16) {
  Bytes bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
  bytes.resize(bytes.size() + 14, 0);
  const std::size_t frame = bytes.size();
  bytes.insert(bytes.end(), {0xFF, frameMarker, 0, 11, 8, 0, 0, 0, 0, 1, 1, 0x11, 0});
  Put16Be(bytes, frame + 5, height);
  Put16Be(bytes, frame + 7, width);
  return bytes;
}

Bytes PngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t bits, std::uint8_t colourType) {
  Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  bytes.resize(33, 0);
  Put32Be(bytes, 16, width);
  Put32Be(bytes, 20, height);
  bytes[24] = bits;
  bytes[25] = colourType;
  return bytes;
}

struct HeaderCase {
  const char* name;
  ImageType type;
  Bytes bytes;
  std::uint32_t width;
  std::uint32_t height;
  std::uint64_t minimumFileSize;
};

class ImageHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ImageHeaderTest, GivesTheClaimedSizeAndTheBytesItNeeds) {
  platform::ImageHeader header;
  ASSERT_TRUE(platform::ReadImageHeader(GetParam().bytes.data(), GetParam().bytes.size(), GetParam().type, &header));
  EXPECT_EQ(header.width, GetParam().width);
  EXPECT_EQ(header.height, GetParam().height);
  EXPECT_EQ(header.minimumFileSize, GetParam().minimumFileSize);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImageHeaderTest,
    ::testing::Values(
        HeaderCase{"TgaRawPixels", ImageType::kTga, TgaHeader(2, 3, 2, 32), 3, 2, 18 + 3 * 2 * 4},
        // 300 pixels need at least three packets of a count byte and a pixel.
        HeaderCase{"TgaRle", ImageType::kTga, TgaHeader(10, 300, 1, 24), 300, 1, 18 + 3 * (1 + 3)},
        HeaderCase{"BmpRowsPaddedToFourBytes", ImageType::kBmp, BmpHeader(3, 2, 24, 0), 3, 2, 54 + 2 * 12},
        HeaderCase{"BmpTopDown", ImageType::kBmp, BmpHeader(3, -2, 32, 0), 3, 2, 54 + 2 * 12},
        // Runs of two bytes of at most 255 pixels.
        HeaderCase{"BmpRle", ImageType::kBmp, BmpHeader(4000, 4000, 8, 1), 4000, 4000, 54 + 62746 * 2},
        // 250 pixels of LZW codes of 12 bits for 4096 pixels each.
        HeaderCase{"GifFrameBeyondTheScreen", ImageType::kGif, GifWithWideFrame(), 25, 10, 13 + 1},
        // One bit for each of the 8 x 2 blocks, however they are coded.
        HeaderCase{"JpegHuffman", ImageType::kJpg, JpegHeader(0xC0), 64, 16, 20 + 2},
        HeaderCase{"JpegArithmetic", ImageType::kJpg, JpegHeader(0xC9), 64, 16, 20 + 2},
        // 2000 rows of a filter byte and 8000 bytes, deflated at best 1032:1.
        HeaderCase{"PngRgba", ImageType::kPng, PngHeader(2000, 2000, 8, 6), 2000, 2000, 33 + 2000 * 8001 / 1032}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(ImageHeaderRefusalTest, BytesOfAnotherKindOrTooFewAreNoHeader) {
  const Bytes png = PngHeader(1, 1, 8, 6);
  const Bytes bmp = BmpHeader(1, 1, 24, 0);
  platform::ImageHeader header;
  EXPECT_FALSE(platform::ReadImageHeader(png.data(), png.size(), ImageType::kGif, &header));
  EXPECT_FALSE(platform::ReadImageHeader(png.data(), 20, ImageType::kPng, &header));
  EXPECT_FALSE(platform::ReadImageHeader(bmp.data(), 30, ImageType::kBmp, &header));
  EXPECT_FALSE(platform::ReadImageHeader(PngHeader(1, 1, 8, 5).data(), 33, ImageType::kPng, &header));
  EXPECT_FALSE(platform::ReadImageHeader(TgaHeader(0, 1, 1, 8).data(), 18, ImageType::kTga, &header));
  EXPECT_FALSE(platform::ReadImageHeader(nullptr, 18, ImageType::kTga, &header));
  // A JPEG whose data starts before any frame says no size.
  const Bytes scanFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xD9};
  EXPECT_FALSE(platform::ReadImageHeader(scanFirst.data(), scanFirst.size(), ImageType::kJpg, &header));
}

Bytes Joined(Bytes bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

// A GIF of 29 bytes: a screen, its one frame and two bytes of codes.
Bytes GifOfScreenAndFrame(std::uint32_t screenSide, std::uint32_t frameSide) {
  Bytes bytes = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
  Put16Le(bytes, 6, screenSide);
  Put16Le(bytes, 8, screenSide);
  Put16Le(bytes, 18, frameSide);
  Put16Le(bytes, 20, frameSide);
  return Joined(bytes, {2, 0x44, 0x01, 0, 0x3B});
}

struct HugeClaimCase {
  const char* name;
  ImageType type;
  Bytes bytes;
};

class HugeClaimTest : public ::testing::TestWithParam<HugeClaimCase> {};

// A few bytes whose header says 4096 x 4096, the most pixels a picture may
// have, on a device that takes a side of 16384, some of them with the
// escapes by which their format leaves pixels clear for nothing: refused by
// the header's check, before 64 MiB of pixels are allocated for the decoder.
TEST_P(HugeClaimTest, IsRefusedBeforeItsPixelsAreAllocated) {
  constexpr int kDeviceSide = 16384;
  const Bytes& file = GetParam().bytes;
  platform::DecodedImage image;
  std::string error;
  EXPECT_FALSE(platform::DecodeImage(file.data(), file.size(), GetParam().type, kDeviceSide, &image, &error));
  EXPECT_EQ(error,
            "its header claims 4096 x 4096 pixels, more than its " + std::to_string(file.size()) + " bytes can hold");
  EXPECT_TRUE(image.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, HugeClaimTest,
    ::testing::Values(
        HugeClaimCase{"GifFrame", ImageType::kGif, GifOfScreenAndFrame(4096, 4096)},
        HugeClaimCase{"GifScreenAroundASmallFrame", ImageType::kGif, GifOfScreenAndFrame(4096, 1)},
        // A palette of one colour, then the mark of the bitmap's end.
        HugeClaimCase{"BmpRle8EndedAtOnce", ImageType::kBmp, Joined(BmpHeader(4096, 4096, 8, 1), {0, 0, 0, 0, 0, 1})},
        HugeClaimCase{"BmpOfNoBitsAPixel", ImageType::kBmp, Joined(BmpHeader(4096, 4096, 0, 0), {0, 0, 0, 0})},
        HugeClaimCase{"BmpRle4Runs", ImageType::kBmp,
                      Joined(BmpHeader(4096, 4096, 4, 2), {0, 0, 0, 0, 255, 0, 255, 0, 0, 1})},
        // A scan whose data is the file's end, where the arithmetic decoder
        // would read on as if zeros followed.
        HugeClaimCase{"JpegArithmetic", ImageType::kJpg,
                      Joined(JpegHeader(0xC9, 4096, 4096), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0, 0xFF, 0xD9})},
        HugeClaimCase{"TgaRle", ImageType::kTga, Joined(TgaHeader(11, 4096, 4096, 8), {0xFF, 0})},
        HugeClaimCase{"Png", ImageType::kPng, PngHeader(4096, 4096, 8, 6)}),
    testing_support::RowName());

// However many bytes a file has, a picture has at most 4096 x 4096 pixels, in
// any shape a device takes: the game's largest is smaller.
TEST(ImagePixelBudgetTest, HoldsWhateverTheFileSize) {
  constexpr int kDeviceSide = 16384;
  constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;
  const auto check = [](std::uint32_t width, std::uint32_t height) {
    const Bytes header = PngHeader(width, height, 8, 6);
    int shownWidth = 0;
    int shownHeight = 0;
    std::string error;
    const bool fits = platform::CheckImageHeader(header.data(), header.size(), kGigabyte, ImageType::kPng, kDeviceSide,
                                                 &shownWidth, &shownHeight, &error);
    return fits ? std::string("fits") : error;
  };
  EXPECT_EQ(check(4096, 4096), "fits");
  EXPECT_EQ(check(16384, 1024), "fits");
  EXPECT_EQ(check(4097, 4096), "its header claims 4097 x 4096 pixels, more than the 16777216 a picture may have");
  EXPECT_EQ(check(16384, 1025), "its header claims 16384 x 1025 pixels, more than the 16777216 a picture may have");
  EXPECT_EQ(check(16385, 1), "its header claims 16385 x 1 pixels, beyond what a texture can hold");
}

TEST(DecodeImageTest, RefusesClaimsBeyondTheLimitsBeforeDecoding) {
  const auto refusal = [](const Bytes& file, int maxSide) {
    platform::DecodedImage image;
    std::string error;
    EXPECT_FALSE(platform::DecodeImage(file.data(), file.size(), ImageType::kTga, maxSide, &image, &error));
    EXPECT_TRUE(image.pixels.empty());
    return error;
  };
  Bytes fits = TgaHeader(2, 65, 1, 32);
  fits.resize(fits.size() + 65 * 4, 0xFF);
  EXPECT_NE(refusal(fits, 64).find("claims 65 x 1 pixels, beyond"), std::string::npos);
  EXPECT_NE(refusal(TgaHeader(2, 65535, 65535, 32), 1 << 20).find("more than the 16777216 a picture may have"),
            std::string::npos);
  EXPECT_NE(refusal(TgaHeader(2, 100, 100, 8), 4096).find("more than its 18 bytes can hold"), std::string::npos);
  platform::DecodedImage image;
  std::string error;
  EXPECT_TRUE(platform::DecodeImage(fits.data(), fits.size(), ImageType::kTga, 65, &image, &error)) << error;
  EXPECT_EQ(image.width, 65);
}

}  // namespace
