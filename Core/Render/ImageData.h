#pragma once

#include <cstdint>
#include <functional>

#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"
#include "Core/Base/WString.h"

namespace base {
class Stream;
}

namespace render {

class AlphaHitMask;

enum class ImageCompression { kNone, kDxt1, kDxt3, kDxt5 };

// Where a decoding spread over several calls stands after one of them.
enum class DecodeStep { kDone, kMore, kFailed };

// Receives rows first..first+count-1 of a texture level as the decoder has
// them ready: rows of 0xAARRGGBB pixels, or rows of 4x4 blocks, pitch bytes
// apart (compressed rows lie tight), valid only for the call. False stops
// the decoding as failed.
using LevelRows = std::function<bool(int first, int count, const std::uint8_t* rows, int pitch)>;

// A decoder for one image file: Load reads what it needs to know the size,
// Decode hands the pixels over a band of rows at a time, so that a picture
// reaches its texture without lying whole in memory beside it.
class ImageData : base::NoCopy {
 public:
  virtual ~ImageData() = default;

  // The stream must outlive the decoder: decoders may read it on Decode.
  virtual QLResultEnum Load(base::Stream& stream, const base::WString& extension) = 0;
  // The size only, for a texture whose pixels another decoder reads later:
  // as little of the file as the decoder's format allows. Decode is not
  // called after it.
  virtual QLResultEnum LoadSize(base::Stream& stream, const base::WString& extension) {
    return Load(stream, extension);
  }
  // Hands every row of the first level to out, top row first, and sets every
  // bit of the mask, which holds width * height bits.
  virtual QLResultEnum Decode(const LevelRows& out, AlphaHitMask& mask) = 0;
  // Decode a part at a time, to the same out and mask on every call: each
  // goes on where the last stopped until the clock reads until
  // (platform::ReadCounter; 0 runs to the end), having handed over at least
  // one part. A decoder that cannot stop midway decodes whole.
  virtual DecodeStep DecodePart(const LevelRows& out, AlphaHitMask& mask, std::uint64_t until);
  // Levels after the first, asked for in order once Decode succeeded. Only
  // files that carry levels of their own have any.
  virtual QLResultEnum DecodeLevel(int level, const LevelRows& out);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetLevelCount() const { return levels_; }
  ImageCompression GetCompression() const { return compression_; }
  std::uint32_t GetByteSize() const {
    return static_cast<std::uint32_t>(width_) * static_cast<std::uint32_t>(height_) * 4;
  }

 protected:
  // Rows handed over at a time by a decoder that reads them in order: whole
  // rows of blocks, few enough that a band of the sprites' atlas takes a few
  // milliseconds, so that filling it ahead keeps within a frame's idle share,
  // and that the band's memory stays small beside the picture.
  static constexpr int kBandRows = 16;

  int width_ = 0;
  int height_ = 0;
  int levels_ = 1;
  ImageCompression compression_ = ImageCompression::kNone;
};

}  // namespace render
