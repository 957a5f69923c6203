#include "Core/Render/ImageDataDevil.h"

#include <cstring>
#include <string>

#include "Core/Base/LogMessage.h"
#include "Core/Base/ReadWholeStream.h"
#include "Core/Base/Stream.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/AlphaHitMask.h"
#include "Platform/PngDecoder.h"

namespace render {

namespace {

// Alpha below this is not hit.
constexpr std::uint32_t kHitFrom = 50;
// Far beyond the largest texture the game draws, compressed or not.
constexpr std::uint32_t kMaxEncodedBytes = 64u << 20;

void LogRefused(const base::WString& extension, const std::string& error) {
  QL_LOG(u"Image of type %s refused: %s\n").AddArg(extension).AddArg(base::ToWide(error, base::kEncodingUtf8));
}

}  // namespace

QLResultEnum ImageDataDevil::Load(base::Stream& stream, const base::WString& extension) {
  std::vector<std::uint8_t> bytes;
  if (!base::ReadWholeStream(stream, kMaxEncodedBytes, u"Image of type " + extension, bytes)) return QL_FAIL;
  extension_ = extension;
  std::string error = "empty";
  // A PNG is decoded once its texture exists, into the texture's own memory:
  // the atlases are large, and every copy of them costs more than the
  // decoding itself.
  const bool loaded =
      !bytes.empty() &&
      (type_ == platform::ImageType::kPng
           ? platform::CheckImageHeader(bytes.data(), bytes.size(), type_, maxSide_, &width_, &height_, &error)
           : platform::DecodeImage(bytes.data(), bytes.size(), type_, maxSide_, &image_, &error));
  if (!loaded) {
    LogRefused(extension, error);
    return QL_FAIL;
  }
  if (type_ == platform::ImageType::kPng) {
    png_ = std::move(bytes);
  } else {
    width_ = image_.width;
    height_ = image_.height;
  }
  return QL_OK;
}

QLResultEnum ImageDataDevil::Decode(int pitch, std::uint8_t* destination, AlphaHitMask& mask) {
  if (!png_.empty()) {
    if (!platform::DecodePngRows(png_.data(), png_.size(), width_, height_, destination, pitch)) {
      LogRefused(extension_, "truncated or damaged");
      return QL_FAIL;
    }
  } else {
    if (image_.pixels.empty()) return QL_FAIL;
    for (int y = 0; y < height_; ++y) {
      const std::uint32_t* row = image_.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
      std::memcpy(destination + static_cast<std::ptrdiff_t>(y) * pitch, row, static_cast<std::size_t>(width_) * 4);
    }
  }
  // Alpha is the last byte of each little-endian 0xAARRGGBB pixel.
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = destination + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width_; ++x) {
      mask.Set(row[x * 4 + 3] >= kHitFrom, static_cast<std::uint32_t>(y) * width_ + static_cast<std::uint32_t>(x));
    }
  }
  return QL_OK;
}

}  // namespace render
