#pragma once

#include <cstdint>

#include "Core/Render/ImageData.h"

namespace render {

// Whether every pixel of a decoded texture level has full alpha, so that
// drawing it replaces what lies beneath: rows of 0xAARRGGBB pixels, or rows
// of compressed 4 x 4 blocks, pitch bytes apart. DXT1 blocks count as
// translucent, as their colours may choose transparency.
bool EveryPixelOpaque(ImageCompression compression, const std::uint8_t* rows, int pitch, int width, int height);

}  // namespace render
