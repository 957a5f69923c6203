#pragma once

#include "Core/Render/ImageData.h"

namespace render {

// DirectDraw surface files: DXT1/DXT3/DXT5 blocks, which reach the device
// compressed, or 32-bit A8R8G8B8 pixels. Every other layout is refused.
class ImageDataDDS : public ImageData {
 public:
  QLResultEnum Load(base::Stream& stream, const base::WString& extension) override;
  QLResultEnum Decode(const LevelRows& out, AlphaHitMask& mask) override;
  QLResultEnum DecodeLevel(int level, const LevelRows& out) override;

 private:
  QLResultEnum ReadLevel(int width, int height, const LevelRows& out, AlphaHitMask* mask);
  // Marks which pixels of the level's storage rows first..first+rows-1 are hit.
  void MarkHits(int first, int rows, const std::uint8_t* band, std::uint32_t pitch, AlphaHitMask& mask) const;

  base::Stream* stream_ = nullptr;
};

}  // namespace render
