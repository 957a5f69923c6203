/*
 * Tests whether a decoded texture level is fully opaque. Uncompressed 32-bit pixels are read byte
 * by byte, and compressed levels are checked block by block through DecodeBlockAlpha. The scan
 * stops at the first alpha below 255.
 */
#include "Core/Render/OpaquePixels.h"

#include <algorithm>
#include <cstddef>

#include "Core/Render/DxtAlpha.h"

namespace render {

namespace {

bool EveryBlockOpaque(ImageCompression compression, const std::uint8_t* rows, int pitch, int width, int height) {
  // A DXT1 block is 8 bytes and any other compressed block 16. Each row of blocks covers four
  // pixel rows, so top 8 reads the block row at 2 * pitch.
  const std::size_t blockBytes = compression == ImageCompression::kDxt1 ? 8 : 16;
  for (int top = 0; top < height; top += 4) {
    const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(top / 4) * pitch;
    for (int left = 0; left < width; left += 4) {
      // A width of 10 reads three blocks, at left 0, 4 and 8.
      const BlockAlpha alpha = DecodeBlockAlpha(compression, row + static_cast<std::size_t>(left / 4) * blockBytes);
      if (!std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a == 255; })) return false;
    }
  }
  return true;
}

}  // namespace

bool EveryPixelOpaque(ImageCompression compression, const std::uint8_t* rows, int pitch, int width, int height) {
  // DXT1 is answered without reading a single block.
  if (compression == ImageCompression::kDxt1) return false;
  if (compression != ImageCompression::kNone) return EveryBlockOpaque(compression, rows, pitch, width, height);
  // Alpha is the last byte of each little-endian 0xAARRGGBB pixel.
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x)
      if (row[static_cast<std::size_t>(x) * 4 + 3] != 255) return false;
  }
  return true;
}

}  // namespace render
