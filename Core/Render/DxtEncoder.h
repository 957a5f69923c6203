#pragma once

#include <cstdint>

namespace render {

// Writes DXT5 blocks of a picture of 0xAARRGGBB pixels, pitch bytes from row
// to row, into rows of blocks blockPitch bytes apart. Blocks past the edge
// repeat the last row and column. Alpha 0 and 255 stay exact, so nothing
// transparent turns faintly visible and nothing opaque shows through; the
// colours of a block come from its visible pixels only, since what lies
// under alpha 0 is never seen.
void EncodeDxt5(const std::uint8_t* pixels, int width, int height, int pitch, std::uint8_t* blocks, int blockPitch);

}  // namespace render
