#include "Core/Render/ImageDataReread.h"

#include <utility>

#include "Core/Render/ImageLoader.h"

namespace render {

ImageDataReread::ImageDataReread(int maxSide, Reopen reopen) : maxSide_(maxSide), reopen_(std::move(reopen)) {}

ImageDataReread::~ImageDataReread() = default;

QLResultEnum ImageDataReread::Load(base::Stream& stream, const base::WString& extension) {
  const std::unique_ptr<ImageData> decoder = ImageLoader::Instance()->CreateImageData(stream, extension, maxSide_);
  if (!decoder) return QL_FAIL;
  extension_ = extension;
  width_ = decoder->GetWidth();
  height_ = decoder->GetHeight();
  levels_ = decoder->GetLevelCount();
  compression_ = decoder->GetCompression();
  return QL_OK;
}

QLResultEnum ImageDataReread::Decode(int pitch, std::uint8_t* destination, AlphaHitMask& mask) {
  stream_ = reopen_ ? reopen_() : nullptr;
  if (!stream_) return QL_FAIL;
  decoder_ = ImageLoader::Instance()->CreateImageData(*stream_, extension_, maxSide_);
  // The texture was made for the file as it was loaded.
  if (!decoder_ || decoder_->GetWidth() != width_ || decoder_->GetHeight() != height_ ||
      decoder_->GetLevelCount() != levels_ || decoder_->GetCompression() != compression_) {
    return QL_FAIL;
  }
  return decoder_->Decode(pitch, destination, mask);
}

QLResultEnum ImageDataReread::DecodeLevel(int level, int pitch, std::uint8_t* destination) {
  return decoder_ ? decoder_->DecodeLevel(level, pitch, destination) : QL_FAIL;
}

}  // namespace render
