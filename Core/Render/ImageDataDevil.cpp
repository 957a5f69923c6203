#include "Core/Render/ImageDataDevil.h"

#include <array>
#include <cstring>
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

void LogRefused(const base::WString& extension, const std::string& error) {
  QL_LOG(u"Image of type %s refused: %s\n").AddArg(extension).AddArg(base::ToWide(error, base::kEncodingUtf8));
}

}  // namespace

QLResultEnum ImageDataDevil::Load(base::Stream& stream, const base::WString& extension) {
  base::Bytes bytes;
  if (!base::ReadWholeStream(stream, kMaxEncodedBytes, u"Image of type " + extension, bytes)) return QL_FAIL;
  extension_ = extension;
  std::string error = "empty";
  // A PNG is decoded once its texture exists, into the texture's own memory:
  // the atlases are large, and every copy of them costs more than the
  // decoding itself.
  const bool loaded =
      !bytes.empty() && (type_ == platform::ImageType::kPng
                             ? platform::CheckImageHeader(bytes.data(), bytes.size(), bytes.size(), type_, maxSide_,
                                                          &width_, &height_, &error)
                             : platform::DecodeImage(bytes.data(), bytes.size(), type_, maxSide_, &image_, &error));
  if (!loaded) {
    LogRefused(extension, error);
    return QL_FAIL;
  }
  if (type_ == platform::ImageType::kPng) {
    png_ = std::move(bytes);
    SetSize(width_, height_);
  } else {
    SetSize(image_.width, image_.height);
  }
  return QL_OK;
}

QLResultEnum ImageDataDevil::LoadSize(base::Stream& stream, const base::WString& extension) {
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

QLResultEnum ImageDataDevil::Decode(int pitch, std::uint8_t* destination, AlphaHitMask& mask) {
  return DecodePart(pitch, destination, mask, 0) == DecodeStep::kDone ? QL_OK : QL_FAIL;
}

DecodeStep ImageDataDevil::DecodePart(int pitch, std::uint8_t* destination, AlphaHitMask& mask, std::uint64_t until) {
  const bool compressed = compression_ == ImageCompression::kDxt5;
  // A picture to compress is decoded a band of block rows at a time, never
  // whole beside its blocks.
  const auto take = [&](int top, int rows, const std::uint8_t* pixels, int bandPitch) {
    MarkHits(pixels, bandPitch, top, rows, mask);
    if (compressed) {
      EncodeDxt5(pixels, width_, rows, bandPitch, destination + static_cast<std::ptrdiff_t>(top / 4) * pitch, pitch);
      return;
    }
    for (int y = 0; y < rows; ++y) {
      std::memcpy(destination + static_cast<std::ptrdiff_t>(top + y) * pitch,
                  pixels + static_cast<std::ptrdiff_t>(y) * bandPitch, static_cast<std::size_t>(width_) * 4);
    }
  };
  if (png_.empty()) {
    if (image_.pixels.empty()) return DecodeStep::kFailed;
    take(0, height_, reinterpret_cast<const std::uint8_t*>(image_.pixels.data()), width_ * 4);
    return DecodeStep::kDone;
  }
  if (!compressed) {
    if (platform::DecodePngRows(png_.data(), png_.size(), width_, height_, destination, pitch)) {
      MarkHits(destination, pitch, 0, height_, mask);
      return DecodeStep::kDone;
    }
    LogRefused(extension_, "truncated or damaged");
    return DecodeStep::kFailed;
  }
  if (!bands_) {
    bands_ = std::make_unique<platform::PngBands>(png_.data(), png_.size(), width_, height_, kBandRows);
    if (!bands_->Open()) {
      LogRefused(extension_, "truncated or damaged");
      return DecodeStep::kFailed;
    }
  }
  do {
    if (!bands_->Next(take)) {
      LogRefused(extension_, "truncated or damaged");
      return DecodeStep::kFailed;
    }
  } while (!bands_->Done() && (until == 0 || platform::ReadCounter() < until));
  if (!bands_->Done()) return DecodeStep::kMore;
  bands_.reset();
  return DecodeStep::kDone;
}

}  // namespace render
