#pragma once

#include <cstdint>
#include <memory>

#include "Core/Base/Bytes.h"
#include "Core/Render/ImageData.h"
#include "Platform/ImageDecoder.h"
#include "Platform/PngDecoder.h"

namespace render {

// BMP, JPEG, GIF and TGA files, decoded whole on Load; PNG files, whose
// header Load checks and whose pixels Decode writes straight into the
// texture, a band of rows at a time when it compresses them. Pictures of
// more than kLargestExactPixels pixels reach the device as DXT5 blocks, which
// the software rasteriser keeps compressed at a quarter of the size: that is
// the sprite atlas, whose painted sprites do not show the blocks of 4 x 4 and
// cover little of the screen. Everything smaller stays exact: the maps and
// screens are drawn over every pixel of the window, and the software
// rasteriser would decode a block for each, half a core more in a busy level.
class ImageDataDevil : public ImageData {
 public:
  // Files of more than maxSide pixels on a side are refused undecoded.
  ImageDataDevil(platform::ImageType type, int maxSide) : type_(type), maxSide_(maxSide) {}

  static constexpr std::int64_t kLargestExactPixels = 2048 * 2048;

  QLResultEnum Load(base::Stream& stream, const base::WString& extension) override;
  // A PNG file's header alone.
  QLResultEnum LoadSize(base::Stream& stream, const base::WString& extension) override;
  QLResultEnum Decode(int pitch, std::uint8_t* destination, AlphaHitMask& mask) override;
  // A PNG to compress goes a band of rows at a time.
  DecodeStep DecodePart(int pitch, std::uint8_t* destination, AlphaHitMask& mask, std::uint64_t until) override;
  bool ReadsStreamOnDecode() const override { return false; }

 private:
  // Rows decoded at a time for a picture to compress: whole rows of blocks,
  // few enough that a band of the sprites' atlas takes a few milliseconds,
  // so that filling it ahead keeps within a frame's idle share.
  static constexpr int kBandRows = 16;

  void SetSize(int width, int height);
  // Marks which pixels of rows top..top+rows-1 are hit.
  void MarkHits(const std::uint8_t* pixels, int pitch, int top, int rows, AlphaHitMask& mask) const;

  platform::ImageType type_;
  int maxSide_;
  base::WString extension_;
  // The whole PNG file until Decode.
  base::Bytes png_;
  // The bands of a PNG to compress, from its first part on.
  std::unique_ptr<platform::PngBands> bands_;
  platform::DecodedImage image_;
};

}  // namespace render
