#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Base/BufferedReadStream.h"
#include "Core/Render/ImageData.h"
#include "Platform/ImageDecoder.h"
#include "Platform/PngDecoder.h"

namespace render {

// BMP, JPEG, GIF and TGA files, decoded whole on Load; PNG files, whose
// header Load checks and whose pixels Decode reads from the stream and hands
// on a band of rows at a time, compressed or not. Pictures of
// more than kLargestExactPixels pixels reach the device as DXT5 blocks, which
// the software rasteriser keeps compressed at a quarter of the size: a
// sprite atlas, whose painted sprites do not show the blocks of 4 x 4 and
// cover little of the screen (the game's own comes as a DDS file of them).
// Everything smaller stays exact: the maps and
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
  QLResultEnum Decode(const LevelRows& out, AlphaHitMask& mask) override;
  // A PNG goes a band of rows at a time.
  DecodeStep DecodePart(const LevelRows& out, AlphaHitMask& mask, std::uint64_t until) override;

 private:
  void SetSize(int width, int height);
  // Marks which pixels of rows top..top+rows-1 are hit.
  void MarkHits(const std::uint8_t* pixels, int pitch, int top, int rows, AlphaHitMask& mask) const;
  // Hands on rows top..top+rows-1 of pixels, compressed if the picture is.
  bool HandOn(int top, int rows, const std::uint8_t* pixels, int pitch, const LevelRows& out);
  bool OpenBands();
  // The pixels of a file decoded on Load, a band at a time.
  DecodeStep HandOnDecoded(const LevelRows& out, AlphaHitMask& mask);

  platform::ImageType type_;
  int maxSide_;
  base::WString extension_;
  // A PNG's file, from Load on, read through a buffer from its first part on.
  base::Stream* png_ = nullptr;
  std::unique_ptr<base::BufferedReadStream> reading_;
  std::unique_ptr<platform::PngBands> bands_;
  // A band's blocks, for a picture to compress.
  std::vector<std::uint8_t> blocks_;
  platform::DecodedImage image_;
};

}  // namespace render
