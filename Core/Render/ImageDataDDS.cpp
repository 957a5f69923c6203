/*
 * Reads DirectDraw surface files. Load checks the magic, header, size, mipmap count and pixel
 * format, and that the file holds every level it claims, leaving the stream just past the header.
 * DecodePart then hands the first level over a band at a time from that position, marking the hit
 * mask from the same bands. It records in firstLevelRows_ where it stopped, so the next call goes
 * on from there. DecodeLevel reads the later levels straight on from the stream, so they come only
 * in order, after the first level is whole.
 */
#include "Core/Render/ImageDataDDS.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/Stream.h"
#include "Core/Render/AlphaHitMask.h"
#include "Core/Render/DxtAlpha.h"
#include "Platform/Clock.h"
#include "Platform/ImageDecoder.h"

namespace render {

namespace {

// The header after the four-byte magic; its first field must repeat this size.
constexpr int kHeaderSize = 124;
// Larger sizes are taken as a damaged header rather than allocated.
constexpr std::uint32_t kMaxSide = 16384;
// Pixel format flag telling that the four-character code at offset 80 names the compression.
constexpr std::uint32_t kFourCcFlag = 4;
// Alpha at or below this is not hit.
constexpr std::uint8_t kHitAbove = 10;

using Header = std::array<std::uint8_t, kHeaderSize>;

std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

std::uint32_t FieldAt(const Header& header, int offset) { return LittleEndian32(header.data() + offset); }

// Packs a four-character code the way it lies in the file, first character lowest, to compare with
// LittleEndian32 of its bytes.
constexpr std::uint32_t FourCc(const char (&code)[5]) {
  return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
         std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

// Levels down to 1 x 1 from the longer side: 256 x 64 gives 9.
int MaxLevels(int width, int height) {
  int levels = 1;
  for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

int BlockBytes(ImageCompression compression) { return compression == ImageCompression::kDxt1 ? 8 : 16; }

// A level is stored as rows of pixels, or as rows of 4x4 blocks.
struct LevelLayout {
  int rows;
  std::uint32_t rowBytes;
};

// A DXT1 level of 10 x 6 pixels is 2 rows of 3 blocks, 24 bytes a row.
LevelLayout LayoutOf(ImageCompression compression, int width, int height) {
  if (compression == ImageCompression::kNone) return {height, static_cast<std::uint32_t>(width) * 4};
  return {(height + 3) / 4, static_cast<std::uint32_t>((width + 3) / 4 * BlockBytes(compression))};
}

std::uint64_t ChainBytes(ImageCompression compression, int width, int height, int levels) {
  std::uint64_t bytes = 0;
  for (int level = 0; level < levels; ++level) {
    // Each level halves both sides, never below 1.
    const LevelLayout layout = LayoutOf(compression, std::max(width >> level, 1), std::max(height >> level, 1));
    bytes += static_cast<std::uint64_t>(layout.rows) * layout.rowBytes;
  }
  return bytes;
}

QLResultEnum Refuse(const char16_t* why) {
  QL_LOG(u"DDS image refused: %s\n").AddArg(base::WString(why));
  return QL_FAIL;
}

QLResultEnum ReadPixelFormat(const Header& header, ImageCompression* compression) {
  // Without the code flag, only 32-bit pixels with the A8R8G8B8 red, green and blue masks are
  // taken.
  if ((FieldAt(header, 76) & kFourCcFlag) == 0) {
    const bool argb = FieldAt(header, 84) == 32 && FieldAt(header, 88) == 0x00FF0000u &&
                      FieldAt(header, 92) == 0x0000FF00u && FieldAt(header, 96) == 0x000000FFu;
    if (!argb) return Refuse(u"uncompressed pixels other than 32-bit A8R8G8B8");
    *compression = ImageCompression::kNone;
    return QL_OK;
  }
  switch (FieldAt(header, 80)) {
    case FourCc("DXT1"): *compression = ImageCompression::kDxt1; return QL_OK;
    case FourCc("DXT3"): *compression = ImageCompression::kDxt3; return QL_OK;
    case FourCc("DXT5"): *compression = ImageCompression::kDxt5; return QL_OK;
    default: return Refuse(u"compression other than DXT1, DXT3 or DXT5");
  }
}

}  // namespace

QLResultEnum ImageDataDDS::Load(base::Stream& stream, const base::WString&) {
  stream_ = &stream;
  std::array<std::uint8_t, 4> magic{};
  Header header{};
  if (stream.Read(magic.data(), 4) != 4 || LittleEndian32(magic.data()) != FourCc("DDS ")) {
    return Refuse(u"not a DDS file");
  }
  if (stream.Read(header.data(), kHeaderSize) != kHeaderSize || FieldAt(header, 0) != kHeaderSize) {
    return Refuse(u"truncated or damaged header");
  }
  // The header stores height before width.
  const std::uint32_t height = FieldAt(header, 8);
  const std::uint32_t width = FieldAt(header, 12);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return Refuse(u"size out of range");
  if (std::uint64_t{width} * height > platform::kMaxImagePixels) return Refuse(u"more pixels than a picture may have");
  // A count of 0 in the header means a single level.
  const std::uint32_t levels = std::max<std::uint32_t>(FieldAt(header, 24), 1);
  if (levels > static_cast<std::uint32_t>(MaxLevels(static_cast<int>(width), static_cast<int>(height)))) {
    return Refuse(u"more mipmap levels than the size allows");
  }
  ImageCompression compression = ImageCompression::kNone;
  if (const QLResultEnum result = ReadPixelFormat(header, &compression); result != QL_OK) return result;
  // Checked before anything is allocated: a header of a few bytes may claim
  // gigabytes of levels.
  const std::uint32_t position = stream.Seek(0, base::kSeekCurrent);
  const std::uint32_t size = stream.GetSize();
  // A stream already past its end has nothing available rather than a wrapped-around size.
  const std::uint64_t available = size > position ? size - position : 0;
  if (ChainBytes(compression, static_cast<int>(width), static_cast<int>(height), static_cast<int>(levels)) >
      available) {
    return Refuse(u"pixel data shorter than the header says");
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  levels_ = static_cast<int>(levels);
  compression_ = compression;
  // Loading again starts the first level over.
  firstLevelRows_ = 0;
  return QL_OK;
}

// The mask, for the first level only, is set from each band as it is read.
int ImageDataDDS::ReadRows(int width, int height, int first, const LevelRows& out, AlphaHitMask* mask,
                           std::uint64_t until) {
  const LevelLayout layout = LayoutOf(compression_, width, height);
  // Storage rows are rows of blocks for compressed levels.
  const int bandRows = compression_ == ImageCompression::kNone ? kBandRows : kBandRows / 4;
  // The band buffer is sized once, for the smaller of a band and the whole level, and reused for
  // every band.
  std::vector<std::uint8_t> band(static_cast<std::size_t>(layout.rowBytes) *
                                 static_cast<std::size_t>(std::min(bandRows, layout.rows)));
  while (first < layout.rows) {
    const int rows = std::min(bandRows, layout.rows - first);
    const std::uint32_t bytes = layout.rowBytes * static_cast<std::uint32_t>(rows);
    // Reads go on from the stream's position, so each level follows the one before it in the file.
    if (!stream_ || stream_->Read(band.data(), bytes) != bytes) {
      base::IgnoreResult(Refuse(u"pixel data shorter than the header says"), "told by the rows handed over");
      return -1;
    }
    if (mask) MarkHits(first, rows, band.data(), layout.rowBytes, *mask);
    if (!out(first, rows, band.data(), static_cast<int>(layout.rowBytes))) return -1;
    first += rows;
    // The clock is checked only after a band, so each call hands over at least one.
    if (until != 0 && platform::ReadCounter() >= until) break;
  }
  return first;
}

void ImageDataDDS::MarkHits(int first, int rows, const std::uint8_t* band, std::uint32_t pitch,
                            AlphaHitMask& mask) const {
  // Bit index of pixel x, y in the mask, row after row at the first level's width.
  const auto bit = [this](int x, int y) {
    return static_cast<std::uint32_t>(y) * width_ + static_cast<std::uint32_t>(x);
  };
  if (compression_ == ImageCompression::kNone) {
    for (int y = 0; y < rows; ++y) {
      const std::uint8_t* row = band + static_cast<std::ptrdiff_t>(y) * pitch;
      // kHitAbove + 1 as the lowest hit alpha keeps uncompressed pixels in line with the
      // compressed test alpha > kHitAbove.
      mask.SetFromAlpha(bit(0, first + y), row, static_cast<std::uint32_t>(width_),
                        static_cast<std::uint8_t>(kHitAbove + 1));
    }
    return;
  }
  const int blockBytes = BlockBytes(compression_);
  for (int blockY = 0; blockY < rows; ++blockY) {
    const std::uint8_t* row = band + static_cast<std::ptrdiff_t>(blockY) * pitch;
    // Blocks over the right or bottom edge still decode, but pixels past width_ or height_ set no
    // bit: a 10-pixel row has 3 blocks, of which the last sets 2 columns.
    for (int blockX = 0; blockX * 4 < width_; ++blockX) {
      const BlockAlpha alpha = DecodeBlockAlpha(compression_, row + blockX * blockBytes);
      for (int k = 0; k < 16; ++k) {
        const int x = blockX * 4 + k % 4;
        const int y = (first + blockY) * 4 + k / 4;
        if (x < width_ && y < height_) mask.Set(alpha[k] > kHitAbove, bit(x, y));
      }
    }
  }
}

QLResultEnum ImageDataDDS::Decode(const LevelRows& out, AlphaHitMask& mask) {
  return DecodePart(out, mask, 0) == DecodeStep::kDone ? QL_OK : QL_FAIL;
}

DecodeStep ImageDataDDS::DecodePart(const LevelRows& out, AlphaHitMask& mask, std::uint64_t until) {
  // A failure is kept, so later calls fail without reading.
  if (firstLevelRows_ < 0) return DecodeStep::kFailed;
  // A texture that keeps no hit mask asks for none.
  firstLevelRows_ = ReadRows(width_, height_, firstLevelRows_, out, mask.GetCount() > 0 ? &mask : nullptr, until);
  if (firstLevelRows_ < 0) return DecodeStep::kFailed;
  // kMore while storage rows remain: a 64-row DXT5 level is done after 16 block rows, in four
  // bands.
  return firstLevelRows_ < LayoutOf(compression_, width_, height_).rows ? DecodeStep::kMore : DecodeStep::kDone;
}

QLResultEnum ImageDataDDS::DecodeLevel(int level, const LevelRows& out) {
  // Level 0 is the first level, handed over through Decode only.
  if (level <= 0 || level >= levels_) return QL_FAIL;
  const int width = std::max(width_ >> level, 1);
  const int height = std::max(height_ >> level, 1);
  // Success only when every storage row of the level was read; no clock limit applies.
  return ReadRows(width, height, 0, out, nullptr, 0) == LayoutOf(compression_, width, height).rows ? QL_OK : QL_FAIL;
}

}  // namespace render
