/*
 * Stands in for a picture whose pixels are read only when drawn. Load keeps just the size, level
 * count and compression from a size-only decoder. The first DecodePart reopens the file through
 * reopen_, builds a full decoder and forwards every part to it. A decoder whose file no longer
 * matches what was loaded, or that fails, is dropped, so a later call reopens.
 */
#include "Core/Render/ImageDataReread.h"

#include <utility>

#include "Core/Base/LogMessage.h"
#include "Core/Render/ImageLoader.h"

namespace render {

ImageDataReread::ImageDataReread(int maxSide, base::WString name, Reopen reopen)
    : maxSide_(maxSide), name_(std::move(name)), reopen_(std::move(reopen)) {}

ImageDataReread::~ImageDataReread() = default;

QLResultEnum ImageDataReread::Load(base::Stream& stream, const base::WString& extension) {
  // The size decoder lives only for this call; the stream is not kept.
  const std::unique_ptr<ImageData> decoder = ImageLoader::Instance()->ReadImageSize(stream, extension, maxSide_);
  if (!decoder) return QL_FAIL;
  extension_ = extension;
  width_ = decoder->GetWidth();
  height_ = decoder->GetHeight();
  levels_ = decoder->GetLevelCount();
  compression_ = decoder->GetCompression();
  return QL_OK;
}

QLResultEnum ImageDataReread::Decode(const LevelRows& out, AlphaHitMask& mask) {
  return DecodePart(out, mask, 0) == DecodeStep::kDone ? QL_OK : QL_FAIL;
}

DecodeStep ImageDataReread::DecodePart(const LevelRows& out, AlphaHitMask& mask, std::uint64_t until) {
  if (!decoder_) {
    stream_ = reopen_ ? reopen_() : nullptr;
    if (!stream_) return Refuse(u"is gone");
    // stream_ is kept because decoders may read it during Decode.
    decoder_ = ImageLoader::Instance()->CreateImageData(*stream_, extension_, maxSide_);
    if (!decoder_) return Refuse(u"cannot be decoded");
    // The texture was made for the file as it was loaded.
    if (decoder_->GetWidth() != width_ || decoder_->GetHeight() != height_ || decoder_->GetLevelCount() != levels_ ||
        decoder_->GetCompression() != compression_) {
      decoder_.reset();
      return Refuse(u"is no longer of the size it was loaded at");
    }
  }
  const DecodeStep step = decoder_->DecodePart(out, mask, until);
  if (step != DecodeStep::kFailed) return step;
  decoder_.reset();
  return Refuse(u"is damaged");
}

QLResultEnum ImageDataReread::DecodeLevel(int level, const LevelRows& out) {
  // Levels come only from a decoder that a successful DecodePart left in place.
  if (!decoder_) return QL_FAIL;
  if (decoder_->DecodeLevel(level, out) == QL_OK) return QL_OK;
  Refuse(u"is damaged");
  return QL_FAIL;
}

DecodeStep ImageDataReread::Refuse(const char16_t* why) const {
  QL_LOG(u"Image '%s', read again to be drawn, %s\n").AddArg(name_).AddArg(why);
  return DecodeStep::kFailed;
}

}  // namespace render
