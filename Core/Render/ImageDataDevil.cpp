/*
 * Decodes pictures for textures. Files other than PNG are read whole and decoded on Load into
 * image_, which HandOnDecoded later slices into bands. A PNG only has its header checked on Load
 * and keeps its stream in png_; DecodePart opens a band reader over it on first use and keeps it
 * across calls until the picture ends or fails. Both paths mark the hit mask from each band and
 * pass it through HandOn, which compresses it to DXT5 blocks when SetSize chose that.
 */
#include "Core/Render/ImageDataDevil.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "Core/Base/LogMessage.h"
#include "Core/Base/ReadWholeStream.h"
#include "Core/Base/Stream.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/AlphaHitMask.h"
#include "Core/Render/DxtEncoder.h"
#include "Platform/Clock.h"
#include "Platform/PngDecoder.h"

namespace render {

namespace {

// Alpha below this is not hit.
constexpr std::uint8_t kHitFrom = 50;
// Far beyond the largest texture the game draws, compressed or not.
constexpr std::uint32_t kMaxEncodedBytes = 64u << 20;
// A PNG's file is read this much at a time, as its decoder asks for it.
constexpr std::uint32_t kReadBufferBytes = 64u << 10;

void LogRefused(const base::WString& extension, const std::string& error) {
  QL_LOG(u"Image of type %s refused: %s\n").AddArg(extension).AddArg(base::ToWide(error, base::kEncodingUtf8));
}

}  // namespace

QLResultEnum ImageDataDevil::Load(base::Stream& stream, const base::WString& extension) {
  extension_ = extension;
  // A PNG is decoded once its texture exists, from its stream, a band at a
  // time: the atlases are large, and every whole copy of them, of the file or
  // of the pixels, costs more than the decoding itself.
  if (type_ == platform::ImageType::kPng) {
    // LoadSize seeks to the start and reads only the header; png_ is kept only once that passed,
    // so a refused PNG is not band-decoded later.
    if (LoadSize(stream, extension) != QL_OK) return QL_FAIL;
    png_ = &stream;
    return QL_OK;
  }
  base::Bytes bytes;
  if (!base::ReadWholeStream(stream, kMaxEncodedBytes, u"Image of type " + extension, bytes)) return QL_FAIL;
  std::string error = "empty";
  // error starts as "empty" so an empty file, which skips the decoder, still logs a reason.
  if (bytes.empty() || !platform::DecodeImage(bytes.data(), bytes.size(), type_, maxSide_, &image_, &error)) {
    LogRefused(extension, error);
    return QL_FAIL;
  }
  SetSize(image_.width, image_.height);
  return QL_OK;
}

QLResultEnum ImageDataDevil::LoadSize(base::Stream& stream, const base::WString& extension) {
  // Only a PNG has a size-only path; other types decode whole here.
  if (type_ != platform::ImageType::kPng) return Load(stream, extension);
  std::array<std::uint8_t, platform::kPngHeaderBytes> header{};
  const std::uint32_t fileSize = stream.GetSize();
  stream.Seek(0, base::kSeekBegin);
  const std::uint32_t read = stream.Read(header.data(), static_cast<std::uint32_t>(header.size()));
  std::string error = "empty";
  int width = 0;
  int height = 0;
  if (read == 0 ||
      !platform::CheckImageHeader(header.data(), read, fileSize, type_, maxSide_, &width, &height, &error)) {
    LogRefused(extension, error);
    return QL_FAIL;
  }
  SetSize(width, height);
  return QL_OK;
}

void ImageDataDevil::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  // Above 2048 x 2048 the picture becomes DXT5: 4096 x 2048 does, 2048 x 2048 stays uncompressed.
  // Set before decoding, the choice holds for every band.
  if (static_cast<std::int64_t>(width_) * height_ > kLargestExactPixels) compression_ = ImageCompression::kDxt5;
}

void ImageDataDevil::MarkHits(const std::uint8_t* pixels, int pitch, int top, int rows, AlphaHitMask& mask) const {
  // Alpha is the last byte of each little-endian 0xAARRGGBB pixel.
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    const std::uint32_t rowStart = static_cast<std::uint32_t>(top + y) * static_cast<std::uint32_t>(width_);
    mask.SetFromAlpha(rowStart, row, static_cast<std::uint32_t>(width_), kHitFrom);
  }
}

bool ImageDataDevil::HandOn(int top, int rows, const std::uint8_t* pixels, int pitch, const LevelRows& out) {
  if (compression_ != ImageCompression::kDxt5) return out(top, rows, pixels, pitch);
  // Sixteen bytes per DXT5 block of 4 x 4: a 10-pixel-wide picture has 48 bytes a block row, and a
  // 16-row band makes 4 block rows.
  const int blockPitch = (width_ + 3) / 4 * 16;
  const int blockRows = (rows + 3) / 4;
  blocks_.resize(static_cast<std::size_t>(blockPitch) * static_cast<std::size_t>(blockRows));
  EncodeDxt5(pixels, width_, rows, pitch, blocks_.data(), blockPitch);
  // Row numbers handed on are block rows; in HandOnDecoded, tops step by kBandRows, 16, so top / 4
  // is exact.
  return out(top / 4, blockRows, blocks_.data(), blockPitch);
}

QLResultEnum ImageDataDevil::Decode(const LevelRows& out, AlphaHitMask& mask) {
  return DecodePart(out, mask, 0) == DecodeStep::kDone ? QL_OK : QL_FAIL;
}

bool ImageDataDevil::OpenBands() {
  reading_ = std::make_unique<base::BufferedReadStream>(png_, false, kReadBufferBytes);
  bands_ = std::make_unique<platform::PngBands>(
      [stream = reading_.get()](std::uint8_t* bytes, std::size_t count) -> std::size_t {
        return stream->Read(bytes, static_cast<std::uint32_t>(std::min<std::size_t>(count, UINT32_MAX)));
      },
      width_, height_, kBandRows);
  return bands_->Open();
}

DecodeStep ImageDataDevil::DecodePart(const LevelRows& out, AlphaHitMask& mask, std::uint64_t until) {
  // Without png_, the picture was decoded whole on Load, or Load failed and image_ is empty.
  if (!png_) return HandOnDecoded(out, mask);
  bool handed = true;
  const auto take = [&](int top, int rows, const std::uint8_t* pixels, int pitch) {
    MarkHits(pixels, pitch, top, rows, mask);
    handed = HandOn(top, rows, pixels, pitch, out);
  };
  // The band reader is made on the first call and reused by the later ones.
  bool read = bands_ || OpenBands();
  do {
    read = read && bands_->Next(take);
  } while (read && handed && !bands_->Done() && (until == 0 || platform::ReadCounter() < until));
  if (read && handed && !bands_->Done()) return DecodeStep::kMore;
  // Done or failed: the reader, its buffer and the blocks are released, so they are held only
  // while a PNG is being read.
  bands_.reset();
  reading_.reset();
  blocks_ = {};
  if (!read) LogRefused(extension_, "truncated or damaged");
  return read && handed ? DecodeStep::kDone : DecodeStep::kFailed;
}

DecodeStep ImageDataDevil::HandOnDecoded(const LevelRows& out, AlphaHitMask& mask) {
  if (image_.pixels.empty()) return DecodeStep::kFailed;
  const int pitch = width_ * 4;
  for (int top = 0; top < height_; top += kBandRows) {
    const int rows = std::min(kBandRows, height_ - top);
    const std::uint8_t* band =
        reinterpret_cast<const std::uint8_t*>(image_.pixels.data()) + static_cast<std::ptrdiff_t>(top) * pitch;
    MarkHits(band, pitch, top, rows, mask);
    if (!HandOn(top, rows, band, pitch, out)) return DecodeStep::kFailed;
  }
  blocks_ = {};
  return DecodeStep::kDone;
}

}  // namespace render
