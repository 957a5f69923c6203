#pragma once

#include "Core/Render/ImageData.h"

namespace render {

// DirectDraw surface files: DXT1/DXT3/DXT5 blocks, which reach the device
// compressed, or 32-bit A8R8G8B8 pixels. Every other layout is refused.
class ImageDataDDS : public ImageData {
 public:
  QLResultEnum Load(base::Stream& stream, const base::WString& extension) override;
  QLResultEnum Decode(const LevelRows& out, AlphaHitMask& mask) override;
  // The first level goes a band of rows at a time.
  DecodeStep DecodePart(const LevelRows& out, AlphaHitMask& mask, std::uint64_t until) override;
  QLResultEnum DecodeLevel(int level, const LevelRows& out) override;

 private:
  // Hands over the level's storage rows from first on, a band at a time,
  // until the clock reads until (0: to the end); the row it stopped before,
  // or -1 when the file or out failed.
  int ReadRows(int width, int height, int first, const LevelRows& out, AlphaHitMask* mask, std::uint64_t until);
  // Marks which pixels of the level's storage rows first..first+rows-1 are hit.
  void MarkHits(int first, int rows, const std::uint8_t* band, std::uint32_t pitch, AlphaHitMask& mask) const;

  base::Stream* stream_ = nullptr;
  // The storage rows of the first level handed over so far; -1 once that
  // failed.
  int firstLevelRows_ = 0;
};

}  // namespace render
