/*
 * Sizes texture memory: mip extents, row pitches and level byte counts, where block formats count
 * in 4×4 blocks instead of pixels.
 */
#include "Platform/GraphicsFormats.h"

#include <algorithm>

namespace platform {
namespace {

int BlockBytes(TextureFormat format) { return format == TextureFormat::kDxt1 ? 8 : 16; }

// Rounds up to whole blocks, never below one: 5 pixels need 2 blocks, 2 pixels need 1.
int Blocks(int extent) { return std::max(1, (extent + 3) / 4); }

}  // namespace

bool IsBlockFormat(TextureFormat format) { return format != TextureFormat::kArgb8 && format != TextureFormat::kAlpha8; }

int LevelExtent(int extent, int level) { return std::max(1, extent >> level); }

int RowPitch(TextureFormat format, int width) {
  switch (format) {
    case TextureFormat::kArgb8: return width * 4;
    case TextureFormat::kAlpha8: return width;
    case TextureFormat::kDxt1:
    case TextureFormat::kDxt3:
    case TextureFormat::kDxt5: break;
  }
  return Blocks(width) * BlockBytes(format);
}

std::size_t LevelBytes(TextureFormat format, int width, int height) {
  // A 10×6 DXT1 level has a pitch of 3 blocks × 8 = 24 bytes and 2 block rows, so 48 bytes.
  const int rows = IsBlockFormat(format) ? Blocks(height) : height;
  return static_cast<std::size_t>(RowPitch(format, width)) * static_cast<std::size_t>(rows);
}

}  // namespace platform
