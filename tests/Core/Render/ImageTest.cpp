#include "Core/Render/Image.h"

#include <IL/il.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/ImageInfo.h"
#include "Core/Base/LittleEndian.h"
#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Core/File/FileManager.h"
#include "Core/File/PsdFile.h"
#include "Core/File/PsdFolder.h"
#include "Core/Render/AlphaHitMask.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/DxtAlpha.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Render/Vertices.h"
#include "Platform/Clock.h"
#include "Platform/ImageDecoder.h"
#include "tests/Core/Render/RenderDX9Fixture.h"
#include "tests/Psd/PsdTestLoad.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/LevelCopy.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/TempFolder.h"
#include "tests/Support/TestsFolder.h"

namespace {

using render::ImageCompression;

// The longest texture side of the devices the decoders are tried for.
constexpr int kDeviceSide = 16384;
// More calls than any test picture has bands of rows.
constexpr int kMostFillCalls = 1000;

std::string ToString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A 32-bit uncompressed TGA; pixels are 0xAARRGGBB, top row first.
std::vector<std::uint8_t> Tga(int width, int height, const std::vector<std::uint32_t>& pixels, bool bottomUp) {
  std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  base::AppendU16(bytes, static_cast<std::uint16_t>(width));
  base::AppendU16(bytes, static_cast<std::uint16_t>(height));
  base::AppendU8(bytes, 32);
  base::AppendU8(bytes, bottomUp ? 0x08 : 0x28);
  for (int row = 0; row < height; ++row) {
    const int y = bottomUp ? height - 1 - row : row;
    for (int x = 0; x < width; ++x) base::AppendU32(bytes, pixels[static_cast<std::size_t>(y * width + x)]);
  }
  return bytes;
}

// A DDS file; fourCc 0 makes 32-bit A8R8G8B8 pixels. data follows the header.
std::vector<std::uint8_t> Dds(int width, int height, const char* fourCc, const std::vector<std::uint8_t>& data,
                              int levels = 0) {
  std::vector<std::uint8_t> bytes = {'D', 'D', 'S', ' '};
  const std::size_t header = bytes.size();
  bytes.resize(header + 124, 0);
  const auto put = [&](int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[header + offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put(0, 124);
  put(8, static_cast<std::uint32_t>(height));
  put(12, static_cast<std::uint32_t>(width));
  put(24, static_cast<std::uint32_t>(levels));
  put(72, 32);
  if (fourCc) {
    put(76, 4);
    put(80, std::uint32_t(std::uint8_t(fourCc[0])) | std::uint32_t(std::uint8_t(fourCc[1])) << 8 |
                std::uint32_t(std::uint8_t(fourCc[2])) << 16 | std::uint32_t(std::uint8_t(fourCc[3])) << 24);
  } else {
    put(76, 0x41);
    put(84, 32);
    put(88, 0x00FF0000u);
    put(92, 0x0000FF00u);
    put(96, 0x000000FFu);
    put(100, 0xFF000000u);
  }
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// A DXT1 block in three-colour mode (first colour not above the second):
// texel 0 uses index 3, transparent; every other texel index 0.
std::vector<std::uint8_t> Dxt1BlockWithTransparentTexel() { return {0x00, 0x00, 0xFF, 0xFF, 0x03, 0, 0, 0}; }

// Decodes bytes as a file of that extension; the mask gets one bit per pixel.
// In parts, each call is given no time beyond its first part.
struct Decoded {
  std::unique_ptr<render::ImageData> decoder;
  std::vector<std::uint8_t> pixels;
  render::AlphaHitMask mask;
  QLResultEnum result = QL_FAIL;
  int parts = 0;
};

Decoded Decode(const std::vector<std::uint8_t>& file, const base::WString& extension, bool inParts = false) {
  Decoded out;
  base::MemoryStream stream(file.data(), static_cast<std::uint32_t>(file.size()));
  out.decoder = render::ImageLoader::Instance()->CreateImageData(stream, extension, kDeviceSide);
  if (!out.decoder) return out;
  const int width = out.decoder->GetWidth();
  const int height = out.decoder->GetHeight();
  out.pixels.assign(static_cast<std::size_t>(width * height * 4 + 64), 0);
  out.mask.Resize(static_cast<std::uint32_t>(width * height), false);
  const int pitch = out.decoder->GetCompression() == ImageCompression::kNone ? width * 4 : (width + 3) / 4 * 16;
  if (!inParts) {
    out.result = out.decoder->Decode(testing_support::CopyRowsInto(out.pixels.data(), pitch), out.mask);
    return out;
  }
  constexpr std::uint64_t kClockAlreadyPast = 1;
  render::DecodeStep step = render::DecodeStep::kMore;
  for (; step == render::DecodeStep::kMore; ++out.parts)
    step =
        out.decoder->DecodePart(testing_support::CopyRowsInto(out.pixels.data(), pitch), out.mask, kClockAlreadyPast);
  out.result = step == render::DecodeStep::kDone ? QL_OK : QL_FAIL;
  return out;
}

TEST(AlphaHitMaskTest, StartsClearAndKeepsItsPrefixOnResize) {
  render::AlphaHitMask mask(20);
  for (std::uint32_t i = 0; i < 20; ++i) EXPECT_FALSE(mask.Get(i));
  mask.Set(true, 3);
  mask.Set(true, 12);
  mask.Resize(10, true);
  mask.Resize(20, true);
  EXPECT_TRUE(mask.Get(3));
  EXPECT_FALSE(mask.Get(12));
  EXPECT_FALSE(mask.Get(25));
}

// Runs that start and end inside a byte and span whole bytes, and one cut at
// the mask's end, each beside bits set before it that it must not touch.
TEST(AlphaHitMaskTest, SetsARunFromAlphaBytesAsBitByBitWould) {
  constexpr std::uint32_t kBits = 40;
  constexpr std::uint8_t kHitFrom = 50;
  for (const auto& [first, count] :
       std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 40}, {3, 30}, {8, 16}, {5, 2}, {37, 9}, {40, 4}}) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(count) * 4, 0);
    for (std::uint32_t i = 0; i < count; ++i) pixels[i * 4 + 3] = (i * 7) % 5 < 2 ? 49 : kHitFrom;
    render::AlphaHitMask mask(kBits);
    render::AlphaHitMask expected(kBits);
    for (std::uint32_t bit = 0; bit < kBits; bit += 3) {
      mask.Set(true, bit);
      expected.Set(true, bit);
    }
    mask.SetFromAlpha(first, pixels.data(), count, kHitFrom);
    for (std::uint32_t i = 0; i < count; ++i) expected.Set(pixels[i * 4 + 3] >= kHitFrom, first + i);
    for (std::uint32_t bit = 0; bit < kBits; ++bit)
      EXPECT_EQ(mask.Get(bit), expected.Get(bit)) << "run " << first << "+" << count << ", bit " << bit;
  }
}

struct BlockCase {
  const char* name;
  ImageCompression compression;
  std::vector<std::uint8_t> block;
  int texel;
  int alpha;
};

class BlockAlphaTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockAlphaTest, FollowsTheBlockFormat) {
  std::vector<std::uint8_t> block = GetParam().block;
  block.resize(16, 0);
  EXPECT_EQ(render::DecodeBlockAlpha(GetParam().compression, block.data())[GetParam().texel], GetParam().alpha);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockAlphaTest,
    ::testing::Values(
        BlockCase{"Dxt1TransparentTexel", ImageCompression::kDxt1, Dxt1BlockWithTransparentTexel(), 0, 0},
        BlockCase{"Dxt1OpaqueTexel", ImageCompression::kDxt1, Dxt1BlockWithTransparentTexel(), 1, 255},
        BlockCase{"Dxt1FourColourBlockIsOpaque", ImageCompression::kDxt1, {0xFF, 0xFF, 0x00, 0x00, 0x03}, 0, 255},
        BlockCase{"Dxt3LowNibble", ImageCompression::kDxt3, {0x3A}, 0, 0xA * 17},
        BlockCase{"Dxt3HighNibble", ImageCompression::kDxt3, {0x3A}, 1, 3 * 17},
        BlockCase{"Dxt5EightStepBlend", ImageCompression::kDxt5, {200, 100, 0x02}, 0, (6 * 200 + 100) / 7},
        BlockCase{"Dxt5SixStepZero", ImageCompression::kDxt5, {100, 200, 0x06}, 0, 0},
        BlockCase{"Dxt5SixStepFull", ImageCompression::kDxt5, {100, 200, 0x07}, 0, 255},
        BlockCase{"Dxt5SixStepBlend", ImageCompression::kDxt5, {100, 200, 0x02}, 0, (4 * 100 + 200) / 5}),
    testing_support::RowName());

TEST(ImageDataDDSTest, MasksTheTransparentTexelOfADxt1BlockOnly) {
  const Decoded image = Decode(Dds(4, 4, "DXT1", Dxt1BlockWithTransparentTexel()), u".dds");
  ASSERT_EQ(image.result, QL_OK);
  EXPECT_FALSE(image.mask.Get(0));
  for (std::uint32_t i = 1; i < 16; ++i) EXPECT_TRUE(image.mask.Get(i)) << i;
}

TEST(ImageDataDDSTest, RoundsBlockCountsUpForSidesNotMultiplesOfFour) {
  std::vector<std::uint8_t> blocks;
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::uint8_t> block = {255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    blocks.insert(blocks.end(), block.begin(), block.end());
  }
  const Decoded image = Decode(Dds(6, 6, "DXT5", blocks), u".dds");
  ASSERT_EQ(image.result, QL_OK);
  EXPECT_EQ(image.decoder->GetCompression(), ImageCompression::kDxt5);
  for (std::uint32_t i = 0; i < 36; ++i) EXPECT_TRUE(image.mask.Get(i)) << i;
  blocks.pop_back();
  EXPECT_EQ(Decode(Dds(6, 6, "DXT5", blocks), u".dds").result, QL_FAIL);
}

TEST(ImageDataDDSTest, HitsUncompressedPixelsAboveAlphaTen) {
  const Decoded image = Decode(Dds(2, 1, nullptr, {0, 0, 0, 10, 0, 0, 0, 11}), u".dds");
  ASSERT_EQ(image.result, QL_OK);
  EXPECT_FALSE(image.mask.Get(0));
  EXPECT_TRUE(image.mask.Get(1));
}

struct MalformedCase {
  const char* name;
  std::vector<std::uint8_t> file;
};

class MalformedDdsTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDdsTest, IsRefused) { EXPECT_EQ(Decode(GetParam().file, u".dds").decoder, nullptr); }

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

std::vector<std::uint8_t> WrongMagic() {
  std::vector<std::uint8_t> bytes = Dds(4, 4, "DXT1", Dxt1BlockWithTransparentTexel());
  bytes[0] = 'X';
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedDdsTest,
                         ::testing::Values(MalformedCase{"Empty", {}}, MalformedCase{"WrongMagic", WrongMagic()},
                                           MalformedCase{"ShortHeader", Truncated(Dds(4, 4, "DXT1", {}), 60)},
                                           MalformedCase{"ZeroWidth", Dds(0, 4, "DXT1", {})},
                                           MalformedCase{"HugeHeight", Dds(4, 1 << 20, "DXT1", {})},
                                           MalformedCase{"OtherFourCC", Dds(4, 4, "ATI2", {})},
                                           MalformedCase{"TooManyLevels", Dds(4, 4, "DXT1", {}, 9)}),
                         testing_support::RowName());

// The sprites' atlas comes as DXT5 blocks and fills its texture over
// several frames: a part at a time it hands over what it would at once, and
// a file cut short fails in whichever part it ends.
TEST(ImageDataDDSTest, ADxt5FileGoesBandByBandAsIfWhole) {
  constexpr int kWidth = 8;
  constexpr int kHeight = 38;  // ten rows of blocks, the last one cut
  std::vector<std::uint8_t> blocks(static_cast<std::size_t>(kWidth / 4 * ((kHeight + 3) / 4) * 16));
  for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = static_cast<std::uint8_t>(i * 37 + 11);
  const std::vector<std::uint8_t> file = Dds(kWidth, kHeight, "DXT5", blocks);
  const Decoded whole = Decode(file, u".dds");
  ASSERT_EQ(whole.result, QL_OK);
  const Decoded banded = Decode(file, u".dds", true);
  ASSERT_EQ(banded.result, QL_OK);
  EXPECT_EQ(banded.parts, 3) << "a band of 16 rows, four rows of blocks, a call";
  EXPECT_TRUE(banded.pixels == whole.pixels);
  std::uint32_t hits = 0;
  std::uint32_t sameHits = 0;
  for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
    hits += whole.mask.Get(i);
    sameHits += banded.mask.Get(i) == whole.mask.Get(i);
  }
  EXPECT_GT(hits, 0u);
  EXPECT_LT(hits, static_cast<std::uint32_t>(kWidth * kHeight));
  EXPECT_EQ(sameHits, static_cast<std::uint32_t>(kWidth * kHeight));
  EXPECT_EQ(Decode(Truncated(file, file.size() - 16), u".dds", true).result, QL_FAIL);
}

TEST(ImageDataDevilTest, StoresABottomUpTgaTopRowFirst) {
  const std::vector<std::uint32_t> pixels = {0xFF112233u, 0x31445566u, 0x32778899u, 0xFFAABBCCu};
  const Decoded image = Decode(Tga(2, 2, pixels, true), u".tga");
  ASSERT_EQ(image.result, QL_OK);
  std::vector<std::uint32_t> stored(4);
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t b = 0; b < 4; ++b) stored[i] |= std::uint32_t{image.pixels[i * 4 + b]} << (8 * b);
  }
  EXPECT_EQ(stored, pixels);
  EXPECT_TRUE(image.mask.Get(0));
  EXPECT_FALSE(image.mask.Get(1));
  EXPECT_TRUE(image.mask.Get(2));
}

// Pictures beyond 2048 x 2048 pixels reach the device as DXT5 blocks; the hit
// mask still follows each pixel's own alpha, as the file has it.
TEST(ImageDataDevilTest, LargePicturesAreCompressedWithAnExactHitMask) {
  struct Case {
    int width;
    int height;
    ImageCompression compression;
  };
  for (const Case c : {Case{2048, 2048, ImageCompression::kNone}, Case{2049, 2048, ImageCompression::kDxt5}}) {
    SCOPED_TRACE(c.width);
    // Opaque on the left half, clear on the right, and one pixel just below the hit alpha.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width * c.height));
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x)
        pixels[static_cast<std::size_t>(y * c.width + x)] = x < c.width / 2 ? 0xFFC08040u : 0;
    }
    pixels[1] = 0x31C08040u;
    const Decoded image = Decode(Tga(c.width, c.height, pixels, false), u".tga");
    ASSERT_EQ(image.result, QL_OK);
    EXPECT_EQ(image.decoder->GetCompression(), c.compression);
    EXPECT_TRUE(image.mask.Get(0));
    EXPECT_FALSE(image.mask.Get(1));
    EXPECT_TRUE(image.mask.Get(static_cast<std::uint32_t>(c.width * (c.height - 1) + c.width / 2 - 1)));
    EXPECT_FALSE(image.mask.Get(static_cast<std::uint32_t>(c.width * (c.height - 1) + c.width / 2)));
    if (c.compression == ImageCompression::kDxt5) {
      // The second row of blocks starts (c.width + 3) / 4 blocks on: opaque throughout.
      const render::BlockAlpha alpha = render::DecodeBlockAlpha(
          ImageCompression::kDxt5, image.pixels.data() + static_cast<std::size_t>((c.width + 3) / 4 * 16));
      for (const std::uint8_t a : alpha) EXPECT_EQ(a, 255);
    }
  }
}

TEST(ImageDataDevilTest, TruncatedOrUnknownFilesAreRefused) {
  const std::vector<std::uint8_t> tga = Tga(2, 2, {1, 2, 3, 4}, false);
  EXPECT_EQ(Decode(Truncated(tga, 20), u".tga").decoder, nullptr);
  EXPECT_EQ(Decode(tga, u".xyz").decoder, nullptr);
  EXPECT_EQ(Decode(tga, u".TGA").decoder, nullptr);
}

// An 8-bit RGBA PNG of 0xAARRGGBB pixels, top row first, plain or interlaced.
std::vector<std::uint8_t> Png(int width, int height, const std::vector<std::uint32_t>& pixels, bool interlaced) {
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const auto append = [](png_structp writer, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
    out->insert(out->end(), data, data + length);
  };
  png_set_write_fn(png, &bytes, append, nullptr);
  // The pictures are large and the tests only read them back.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_byte> rgba;
  for (const std::uint32_t pixel : pixels) {
    for (const int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<png_byte>(pixel >> shift));
  }
  std::vector<png_bytep> rows;
  for (int y = 0; y < height; ++y) rows.push_back(rgba.data() + static_cast<std::ptrdiff_t>(y) * width * 4);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// A large PNG is decoded a band of rows at a time into its blocks, at once or
// a band a call over as many calls; the blocks and the hit mask are those of
// the same picture decoded whole, the last band's too, whose rows do not fill
// a row of blocks, and an interlaced file's, which comes whole.
TEST(ImageDataDevilTest, LargePngsAreCompressedBandByBandAsIfWhole) {
  // Just over the largest exact picture, in whole bands and two rows.
  constexpr int kWidth = 2050;
  constexpr int kHeight = 2050;
  std::vector<std::uint32_t> pixels;
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      const std::uint32_t alpha = (x + 3 * y) % 7 == 0 ? 0 : (x * 5 + y) & 0xFF;
      pixels.push_back(alpha << 24 | (x * 7919 + y * 104729) % 0xFFFFFF);
    }
  }
  const Decoded whole = Decode(Tga(kWidth, kHeight, pixels, false), u".tga");
  ASSERT_EQ(whole.result, QL_OK);
  ASSERT_EQ(whole.decoder->GetCompression(), ImageCompression::kDxt5);
  const std::vector<std::uint8_t> plain = Png(kWidth, kHeight, pixels, false);
  const std::vector<std::uint8_t> interlacedFile = Png(kWidth, kHeight, pixels, true);
  for (const bool interlaced : {false, true}) {
    for (const bool inParts : {false, true}) {
      SCOPED_TRACE(std::string(interlaced ? "interlaced" : "plain") + (inParts ? " in parts" : " at once"));
      const Decoded banded = Decode(interlaced ? interlacedFile : plain, u".png", inParts);
      ASSERT_EQ(banded.result, QL_OK);
      EXPECT_TRUE(banded.pixels == whole.pixels);
      std::uint32_t sameHits = 0;
      for (std::uint32_t i = 0; i < pixels.size(); ++i) sameHits += banded.mask.Get(i) == whole.mask.Get(i);
      EXPECT_EQ(sameHits, pixels.size());
      if (inParts) {
        EXPECT_EQ(banded.parts, (kHeight + 15) / 16) << "a band of 16 rows a call";
      }
    }
  }
  EXPECT_EQ(Decode(Truncated(plain, plain.size() / 2), u".png").result, QL_FAIL);
  EXPECT_EQ(Decode(Truncated(plain, plain.size() / 2), u".png", true).result, QL_FAIL);
}

// Counts the bytes read from it.
class CountingStream : public base::MemoryStream {
 public:
  explicit CountingStream(const std::vector<std::uint8_t>& bytes)
      : MemoryStream(bytes.data(), static_cast<std::uint32_t>(bytes.size())) {}
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    const std::uint32_t read = MemoryStream::Read(buffer, count);
    bytesRead += read;
    return read;
  }
  std::uint32_t bytesRead = 0;
};

// A texture filled when first drawn learns its size from a PNG's header
// alone: the sprite atlases are megabytes, and each was read whole at the
// start only for its size. A header that claims more pixels than the whole
// file can hold is refused all the same.
TEST(ImageLoaderTest, SizesAPngFromItsHeaderAlone) {
  const std::vector<std::uint8_t> png = Png(300, 200, std::vector<std::uint32_t>(300 * 200, 0xFF336699u), false);
  CountingStream whole(png);
  const std::unique_ptr<render::ImageData> sized =
      render::ImageLoader::Instance()->ReadImageSize(whole, u".png", kDeviceSide);
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->GetWidth(), 300);
  EXPECT_EQ(sized->GetHeight(), 200);
  EXPECT_LE(whole.bytesRead, platform::kPngHeaderBytes);

  for (const std::size_t size : {std::size_t{20}, platform::kPngHeaderBytes + 2}) {
    SCOPED_TRACE(size);
    CountingStream cut(Truncated(png, size));
    EXPECT_EQ(render::ImageLoader::Instance()->ReadImageSize(cut, u".png", kDeviceSide), nullptr);
  }
}

// Writes a 1 x 1 PNG of that pixel through DevIL, the decoder the engine reads it with.
void WritePng(const testing_support::TempFolder& folder, const std::string& name, std::uint32_t argb) {
  ilInit();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  ILubyte rgba[4] = {ILubyte(argb >> 16), ILubyte(argb >> 8), ILubyte(argb), ILubyte(argb >> 24)};
  ilTexImage(1, 1, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, rgba);
  ilEnable(IL_FILE_OVERWRITE);
  ASSERT_TRUE(ilSaveImage((folder.Path() / name).string().c_str()));
  ilDeleteImages(1, &image);
}

TEST(ImageDataDevilTest, KeepsThePngPixelWithItsAlpha) {
  const testing_support::TempFolder folder;
  WritePng(folder, "p.png", 0x80112233u);
  const std::string file = folder.ReadFile("p.png");
  const Decoded image = Decode({file.begin(), file.end()}, u".png");
  ASSERT_EQ(image.result, QL_OK);
  EXPECT_EQ(std::vector<std::uint8_t>(image.pixels.begin(), image.pixels.begin() + 4),
            (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0x80}));
  EXPECT_TRUE(image.mask.Get(0));
}

class ImageLoadTest : public render_test::RenderDX9Fixture {
 protected:
  std::unique_ptr<render::Image> Load(const std::string& name, QLResultEnum expected = QL_OK) {
    std::unique_ptr<render::Image> image;
    EXPECT_EQ(render_->CreateImage(folder_.Wide(name), nullptr, &image), expected);
    return image;
  }
  testing_support::TempFolder folder_;
};

TEST_F(ImageLoadTest, TriesTheNameThenEachExtensionInOrder) {
  ASSERT_EQ(Start(), QL_OK);
  folder_.WriteFile("a.tga", ToString(Tga(3, 1, {0, 0, 0}, false)));
  WritePng(folder_, "a.png", 0xFF000000u);
  folder_.WriteFile("b.tga", ToString(Tga(3, 1, {0, 0, 0}, false)));
  folder_.WriteFile("b.dds", ToString(Dds(4, 4, "DXT1", Dxt1BlockWithTransparentTexel())));
  folder_.WriteFile("c.tga", ToString(Tga(5, 1, {0, 0, 0, 0, 0}, false)));
  EXPECT_EQ(Load("a")->GetWidth(), 1);
  EXPECT_EQ(Load("b")->GetWidth(), 4);
  EXPECT_EQ(Load("c")->GetWidth(), 5);
  EXPECT_EQ(Load("c.tga")->GetWidth(), 5);
  EXPECT_EQ(Load("missing", QL_FAIL), nullptr);
}

TEST_F(ImageLoadTest, TwoImagesOfOneFileShareOneTexture) {
  ASSERT_EQ(Start(), QL_OK);
  folder_.WriteFile("s.dds", ToString(Dds(4, 4, "DXT1", Dxt1BlockWithTransparentTexel())));
  const auto first = Load("s");
  const auto second = Load("s");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetTexture(), second->GetTexture());
  EXPECT_EQ(first->GetTexture()->GetDeviceTexture()->GetFormat(), platform::TextureFormat::kDxt1);
}

TEST_F(ImageLoadTest, HitTestsFollowTheMaskInsideTheImageOnly) {
  ASSERT_EQ(Start(), QL_OK);
  folder_.WriteFile("h.dds", ToString(Dds(4, 4, "DXT1", Dxt1BlockWithTransparentTexel())));
  const auto image = Load("h");
  ASSERT_TRUE(image);
  EXPECT_FALSE(image->HitTest(0, 0));
  EXPECT_TRUE(image->HitTest(1, 0));
  EXPECT_FALSE(image->HitTest(-1, 0));
  EXPECT_FALSE(image->HitTest(4, 0));
}

TEST_F(ImageLoadTest, DamagedFilesFailToLoad) {
  ASSERT_EQ(Start(), QL_OK);
  folder_.WriteFile("d.dds", ToString(Truncated(Dds(8, 8, "DXT5", std::vector<std::uint8_t>(64)), 150)));
  folder_.WriteFile("t.tga", ToString(Truncated(Tga(4, 4, std::vector<std::uint32_t>(16), false), 30)));
  EXPECT_EQ(Load("d", QL_FAIL), nullptr);
  EXPECT_EQ(Load("t", QL_FAIL), nullptr);
}

// The device's limit reaches the decoder: a file longer than the card takes
// is refused before it is decoded, on either side.
TEST_F(ImageLoadTest, ImagesLongerThanTheDeviceTakesAreRefused) {
  platform::DeviceCaps caps;
  caps.maxTextureWidth = caps.maxTextureHeight = 64;
  caps.maxVertexIndex = 0xFFFFFF;
  caps.vertexShader = caps.pixelShader = {3, 0};
  caps.scissorTest = true;
  platform::OverrideDeviceCaps(caps);
  ASSERT_EQ(Start(), QL_OK);
  folder_.WriteFile("fits.tga", ToString(Tga(64, 1, std::vector<std::uint32_t>(64), false)));
  folder_.WriteFile("wide.tga", ToString(Tga(65, 1, std::vector<std::uint32_t>(65), false)));
  folder_.WriteFile("tall.tga", ToString(Tga(1, 65, std::vector<std::uint32_t>(65), false)));
  EXPECT_TRUE(Load("fits"));
  EXPECT_EQ(Load("wide", QL_FAIL), nullptr);
  EXPECT_EQ(Load("tall", QL_FAIL), nullptr);
}

// An image filled when drawn reads its file for the size only and keeps none
// of it: the pixels come from the file as it is when first needed, and a
// file gone or changed in size by then leaves the image showing nothing.
struct FilledWhenDrawnCase {
  std::string name;
  bool removed;
  std::vector<std::uint32_t> replacement;  // 2 x 1 pixels, or another size
  std::array<bool, 2> hits;
};

class FilledWhenDrawnTest : public ImageLoadTest, public ::testing::WithParamInterface<FilledWhenDrawnCase> {};

TEST_P(FilledWhenDrawnTest, ReadsTheFileWhenFirstNeeded) {
  const FilledWhenDrawnCase& c = GetParam();
  ASSERT_EQ(Start(), QL_OK);
  folder_.WriteFile("w.tga", ToString(Tga(2, 1, {0xFF000000u, 0x00000000u}, false)));
  std::unique_ptr<render::Image> image;
  ASSERT_EQ(render_->CreateImageFilledWhenDrawn(folder_.Wide("w.tga"), &image), QL_OK);
  EXPECT_EQ(image->GetWidth(), 2);
  if (c.removed) {
    std::filesystem::remove(folder_.Path() / "w.tga");
  } else if (!c.replacement.empty()) {
    folder_.WriteFile("w.tga", ToString(Tga(static_cast<int>(c.replacement.size()), 1, c.replacement, false)));
  }
  EXPECT_EQ(image->HitTest(0, 0), c.hits[0]);
  EXPECT_EQ(image->HitTest(1, 0), c.hits[1]);
  EXPECT_NE(image->GetTexture()->GetDeviceTexture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FilledWhenDrawnTest,
    ::testing::Values(FilledWhenDrawnCase{"Unchanged", false, {}, {true, false}},
                      FilledWhenDrawnCase{"Rewritten", false, {0x00000000u, 0xFF000000u}, {false, true}},
                      FilledWhenDrawnCase{"Removed", true, {}, {false, false}},
                      FilledWhenDrawnCase{"Resized", false, {0xFF000000u, 0xFF000000u, 0xFF000000u}, {false, false}}),
    testing_support::RowName());

TEST_F(ImageLoadTest, ARenderTargetImageHasNoHitMaskAndComesBackAfterReset) {
  ASSERT_EQ(Start(), QL_OK);
  auto texture = std::make_unique<render::TextureDX9>(render_.get());
  ASSERT_EQ(texture->CreateRenderTarget(8, 4), QL_OK);
  EXPECT_EQ(texture->OnLostDevice(), QL_OK);
  EXPECT_EQ(texture->GetDeviceTexture(), nullptr);
  ASSERT_EQ(texture->OnResetDevice(), QL_OK);
  EXPECT_TRUE(texture->GetDeviceTexture()->IsRenderTarget());
  const render::Image image(std::move(texture));
  EXPECT_EQ(image.GetWidth(), 8);
  EXPECT_FALSE(image.HitTest(1, 1));
}

TEST_F(ImageLoadTest, ADynamicTextureLocksWholeRowsOfPixels) {
  ASSERT_EQ(Start(), QL_OK);
  render::TextureDX9 texture(render_.get());
  ASSERT_EQ(texture.CreateDynamic(5, 3), QL_OK);
  std::uint32_t size = 0;
  int pitch = 0;
  void* bits = nullptr;
  ASSERT_EQ(texture.Lock(&size, &pitch, &bits), QL_OK);
  EXPECT_GE(pitch, 20);
  EXPECT_EQ(size, static_cast<std::uint32_t>(3 * pitch / 4));
  EXPECT_EQ(texture.Unlock(), QL_OK);
}

// A 4 x 4 atlas whose bottom-right quarter is the layer "part": opaque but
// for its last texel. The layer "plain" is a file of its own.
class AtlasImageTest : public ImageLoadTest {
 protected:
  void SetUp() override {
    ImageLoadTest::SetUp();
    std::vector<std::uint32_t> atlas(16, 0);
    for (int y = 2; y < 4; ++y)
      for (int x = 2; x < 4; ++x) atlas[static_cast<std::size_t>(y * 4 + x)] = 0xFF00FF00u;
    atlas[15] = 0;
    folder_.WriteFile("layout/atlas.tga", ToString(Tga(4, 4, atlas, false)));
    folder_.WriteFile("layout/plain.tga", ToString(Tga(3, 1, {0, 0, 0}, false)));
    folder_.WriteFile("layout/layers.xml",
                      "<Layers><Layer name=\"plain\" x=\"1\" y=\"2\" width=\"3\" height=\"1\"/>"
                      "<Layer name=\"part\" width=\"2\" height=\"2\" atlas=\"atlas.tga\""
                      " tu1=\"0.5\" tv1=\"0\" tu2=\"1\" tv2=\"0.5\"/></Layers>");
  }

  std::unique_ptr<render::Image> LoadLayer(file::ImageContainer& layout, const char16_t* name,
                                           base::ImageInfo* description = nullptr) {
    std::unique_ptr<render::Image> image;
    EXPECT_EQ(render_->CreateImage(name, &layout, &image, description), QL_OK);
    return image;
  }
};

TEST_F(AtlasImageTest, AnAtlasLayerIsItsRectangleOfTheSharedAtlasTexture) {
  ASSERT_EQ(Start(), QL_OK);
  file::PsdFolder layout(folder_.Wide("layout"), file::FileManager::Instance());
  ASSERT_EQ(layout.Load(), QL_OK);
  base::ImageInfo description;
  const auto part = LoadLayer(layout, u"part", &description);
  ASSERT_TRUE(part && part->GetTexture());
  EXPECT_TRUE(description.inAtlas);
  EXPECT_EQ(part->GetWidth(), 2);
  EXPECT_EQ(part->GetTexture()->GetWidth(), 4);
  EXPECT_TRUE(part->HitTest(0, 0));
  EXPECT_FALSE(part->HitTest(1, 1));
  EXPECT_FALSE(part->HitTest(2, 0));

  render::SVertex2D quad[2] = {{0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 1, 1}};
  ASSERT_EQ(part->MapTexCoords(quad, 2, 0, render::SVertex2D::Format()), QL_OK);
  EXPECT_FLOAT_EQ(quad[0].u, 0.5f);
  EXPECT_FLOAT_EQ(quad[0].v, 0.5f);
  EXPECT_FLOAT_EQ(quad[1].u, 1.0f);
  EXPECT_FLOAT_EQ(quad[1].v, 1.0f);
  EXPECT_EQ(part->MapTexCoords(quad, 2, 1, render::SVertex2D::Format()), QL_FAIL);

  const auto plain = LoadLayer(layout, u"plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetWidth(), 3);
  EXPECT_EQ(plain->MapTexCoords(quad, 2, 0, render::SVertex2D::Format()), QL_OK);
  EXPECT_FLOAT_EQ(quad[0].u, 0.5f);
}

// A sheet that only the world draws is filled as any other but picks nothing:
// the pixel that hits above answers false.
TEST_F(AtlasImageTest, AnAtlasThatKeepsNoHitMaskIsFilledAndPicksNothing) {
  ASSERT_EQ(Start(), QL_OK);
  file::PsdFolder layout(folder_.Wide("layout"), file::FileManager::Instance());
  ASSERT_EQ(layout.Load(), QL_OK);
  const auto part = LoadLayer(layout, u"part");
  ASSERT_TRUE(part && part->WaitsForPixels());
  part->KeepNoHitMask();
  ASSERT_TRUE(part->FillNow());
  EXPECT_NE(part->GetTexture()->GetDeviceTexture(), nullptr);
  EXPECT_FALSE(part->HitTest(0, 0));
}

// Damaged files whose header reads: each breaks only after some of its rows
// went to the texture, or, with the last checksum wrong, all of them.
std::string DamagedFixture() {
  std::ifstream damaged(testing_support::InTestsFolder("Core/Render/Fixtures/damaged.png"), std::ios::binary);
  return {std::istreambuf_iterator<char>(damaged), {}};
}

// Opaque and never black, and in its top rows noise, which the file cannot
// compress: a cut at three quarters of the file falls after some bands of
// rows were read whole.
std::vector<std::uint8_t> NoisyPng(int width, int height) {
  constexpr int kNoisyRows = 64;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0xFFFFFFFFu);
  std::uint32_t noise = 2463534242u;
  for (std::size_t i = 0; i < static_cast<std::size_t>(width * kNoisyRows); ++i) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    pixels[i] = 0xFF800000u | (noise & 0x7FFFFFu);
  }
  return Png(width, height, pixels, false);
}

std::string CutInMidRows(int width, int height) {
  const std::vector<std::uint8_t> png = NoisyPng(width, height);
  return ToString(Truncated(png, png.size() * 3 / 4));
}

// The checksum of the last data chunk, just before the end chunk's 12 bytes,
// which is read with the last row.
std::string LastChecksumWrong() {
  std::vector<std::uint8_t> png = NoisyPng(64, 256);
  png[png.size() - 13] ^= 0xFF;
  return ToString(png);
}

// Every row whole, but no end chunk.
std::string EndChunkCutOff() {
  const std::vector<std::uint8_t> png = NoisyPng(64, 256);
  return ToString(Truncated(png, png.size() - 12));
}

// An atlas is read for its pixels only when one of its layers is first
// drawn. One whose header reads but whose rows are damaged still gives its
// layers, and the layer's first draw names the file in the log and shows
// nothing, not even the rows that reached the texture before the damage,
// as any picture read again when drawn does. Filled ahead, in the time the
// menus leave idle, or at its first draw; exact or compressed.
struct DamagedAtlasCase {
  std::string name;
  std::function<std::string()> file;
  int width;
  bool filledAhead;
};

class DamagedAtlasTest : public AtlasImageTest, public ::testing::WithParamInterface<DamagedAtlasCase> {
 protected:
  // Outlives the log, which writes to it until the fixture shuts it down.
  std::vector<base::WString> log_;
};

TEST_P(DamagedAtlasTest, IsNamedInTheLogWhenFilledAndShowsNothing) {
  base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  ASSERT_EQ(Start(), QL_OK);
  folder_.WriteFile("torn/atlas.png", GetParam().file());
  folder_.WriteFile("torn/layers.xml",
                    "<Layers><Layer name=\"part\" width=\"2\" height=\"2\" atlas=\"atlas.png\""
                    " tu1=\"0\" tv1=\"0\" tu2=\"1\" tv2=\"0.01\"/></Layers>");
  file::PsdFolder layout(folder_.Wide("torn"), file::FileManager::Instance());
  ASSERT_EQ(layout.Load(), QL_OK);
  const auto part = LoadLayer(layout, u"part");
  ASSERT_TRUE(part && part->GetTexture());
  EXPECT_EQ(part->GetTexture()->GetWidth(), GetParam().width) << "sized from the header";
  log_.clear();

  if (GetParam().filledAhead) {
    // A band a call, as the menus' idle moments give them.
    int calls = 1;
    while (!part->GetTexture()->FillAhead(platform::ReadCounter()) && calls < kMostFillCalls) ++calls;
    EXPECT_FALSE(part->GetTexture()->WaitsForPixels()) << "done with, though it showed nothing";
  }
  const float black[4] = {0, 0, 0, 1};
  ASSERT_EQ(Frame(black,
                  [&] {
                    render::Graphics graphics(*render_);
                    graphics.DrawImage(part.get());
                  }),
            QL_OK);
  EXPECT_EQ(Pixel(0, 0) & 0xFFFFFFu, 0u);
  EXPECT_FALSE(part->HitTest(0, 0));
  EXPECT_NE(part->GetTexture()->GetDeviceTexture(), nullptr) << "a stand-in is drawn, not a missing texture";
  const auto logged = [&](const char16_t* text) {
    return std::count_if(log_.begin(), log_.end(),
                         [&](const base::WString& line) { return line.find(text) != line.npos; });
  };
  EXPECT_EQ(logged(u"atlas.png', read again to be drawn, is damaged"), 1);
  EXPECT_EQ(logged(u"Image of type .png refused: truncated or damaged"), 1);
}

INSTANTIATE_TEST_SUITE_P(Fills, DamagedAtlasTest,
                         ::testing::Values(DamagedAtlasCase{"RowsBrokenAtItsFirstDraw", DamagedFixture, 2, false},
                                           DamagedAtlasCase{"RowsBrokenAhead", DamagedFixture, 2, true},
                                           DamagedAtlasCase{"CutInMidRowsAhead", [] { return CutInMidRows(64, 256); },
                                                            64, true},
                                           DamagedAtlasCase{"LastChecksumWrongAhead", LastChecksumWrong, 64, true},
                                           DamagedAtlasCase{"EndChunkCutOffAhead", EndChunkCutOff, 64, true},
                                           DamagedAtlasCase{"CompressedCutInMidRowsAtItsFirstDraw",
                                                            [] { return CutInMidRows(2100, 2100); }, 2100, false},
                                           DamagedAtlasCase{"CompressedCutInMidRowsAhead",
                                                            [] { return CutInMidRows(2100, 2100); }, 2100, true}),
                         testing_support::RowName());

// A layer of a layered document is decoded as its texture fills: one found
// damaged midway gives no image at all, not even its rows before the damage,
// and the log says which layer of which document; its neighbours load.
class DamagedLayerTest : public AtlasImageTest {
 protected:
  // Outlives the log, which writes to it until the fixture shuts it down.
  std::vector<base::WString> log_;
};

TEST_F(DamagedLayerTest, ShowsNothingAndIsNamedInTheLog) {
  base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  ASSERT_EQ(Start(), QL_OK);
  tools::PsdWriter writer(8, 8);
  tools::PsdWriterLayer whole;
  whole.name = "whole";
  whole.width = whole.height = 2;
  whole.fill = 0xFF00FF00u;
  writer.AddLayer(whole);
  writer.AddLayer(psd_test::TornLayer("torn", 4, 8, 4));
  folder_.WriteFile("map.psd", ToString(writer.Write()));
  file::PsdFile layout(folder_.Wide("map.psd"), file::FileManager::Instance());
  ASSERT_EQ(layout.Load(), QL_OK);
  log_.clear();

  std::unique_ptr<render::Image> torn;
  EXPECT_EQ(render_->CreateImage(u"torn", &layout, &torn), QL_FAIL);
  EXPECT_EQ(torn, nullptr);
  EXPECT_EQ(std::count_if(
                log_.begin(), log_.end(),
                [](const base::WString& line) { return line.find(u"map.psd:torn' is damaged midway") != line.npos; }),
            1);
  const auto loaded = LoadLayer(layout, u"whole");
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->HitTest(1, 1));
}

TEST(ImageDataRawTest, LayerPixelsAreCopiedAndFaintAlphaStillHits) {
  const std::vector<std::uint8_t> pixels = {1, 2, 3, 9, 4, 5, 6, 10};
  base::MemoryStream stream(pixels.data(), static_cast<std::uint32_t>(pixels.size()));
  base::ImageInfo layer(u"l", 0, 0, 2, 1, 255, 0, true, true, 1.0f);
  auto decoder = render::ImageLoader::Instance()->CreateImageData(stream, u"", kDeviceSide, &layer);
  ASSERT_TRUE(decoder);
  std::vector<std::uint8_t> texture(8);
  render::AlphaHitMask mask(2);
  ASSERT_EQ(decoder->Decode(testing_support::CopyRowsInto(texture.data(), 8), mask), QL_OK);
  EXPECT_EQ(texture, pixels);
  EXPECT_FALSE(mask.Get(0));
  EXPECT_TRUE(mask.Get(1));

  base::MemoryStream shortStream(pixels.data(), 6);
  auto cut = render::ImageLoader::Instance()->CreateImageData(shortStream, u"", kDeviceSide, &layer);
  EXPECT_EQ(cut->Decode(testing_support::CopyRowsInto(texture.data(), 8), mask), QL_FAIL);
}

}  // namespace
