#include "Core/Render/ImageDataRaw.h"

#include "Core/Base/Stream.h"
#include "Core/Render/AlphaHitMask.h"

namespace render {

namespace {

// A layer's edge is often faint: anything but nearly clear alpha is hit.
constexpr std::uint8_t kHitFrom = 10;

}  // namespace

ImageDataRaw::ImageDataRaw(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
}

QLResultEnum ImageDataRaw::Load(base::Stream& stream, const base::WString&) {
  stream_ = &stream;
  return QL_OK;
}

// A layer's bytes are already the texture's 0xAARRGGBB words, little-endian:
// each row is read straight into its place.
QLResultEnum ImageDataRaw::Decode(int pitch, std::uint8_t* destination, AlphaHitMask& mask) {
  if (!stream_) return QL_FAIL;
  const std::uint32_t rowBytes = static_cast<std::uint32_t>(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* row = destination + static_cast<std::ptrdiff_t>(y) * pitch;
    if (stream_->Read(row, rowBytes) != rowBytes) return QL_FAIL;
    mask.SetFromAlpha(static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(width_), row,
                      static_cast<std::uint32_t>(width_), kHitFrom);
  }
  return QL_OK;
}

}  // namespace render
