#include "Core/Render/ImageDataRaw.h"

#include <algorithm>
#include <vector>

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
// a band of rows is read as it stands and handed on.
QLResultEnum ImageDataRaw::Decode(const LevelRows& out, AlphaHitMask& mask) {
  if (!stream_) return QL_FAIL;
  // A description may claim any size: no more is allocated than the layer's
  // bytes could fill.
  const std::uint64_t rowBytes = static_cast<std::uint64_t>(width_) * 4;
  const std::uint32_t position = stream_->Seek(0, base::kSeekCurrent);
  const std::uint32_t size = stream_->GetSize();
  if (size < position || rowBytes * static_cast<std::uint64_t>(height_) > size - position) return QL_FAIL;
  std::vector<std::uint8_t> band(rowBytes * static_cast<std::size_t>(std::min(kBandRows, height_)));
  for (int top = 0; top < height_; top += kBandRows) {
    const int rows = std::min(kBandRows, height_ - top);
    const auto bytes = static_cast<std::uint32_t>(rowBytes * static_cast<std::uint64_t>(rows));
    if (stream_->Read(band.data(), bytes) != bytes) return QL_FAIL;
    mask.SetFromAlpha(static_cast<std::uint32_t>(top) * static_cast<std::uint32_t>(width_), band.data(),
                      static_cast<std::uint32_t>(width_) * static_cast<std::uint32_t>(rows), kHitFrom);
    if (!out(top, rows, band.data(), static_cast<int>(rowBytes))) return QL_FAIL;
  }
  return QL_OK;
}

}  // namespace render
