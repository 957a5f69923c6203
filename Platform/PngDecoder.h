#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "Platform/ImageDecoder.h"

namespace platform {

// PNG files are decoded by libpng itself: through the general image library
// every damaged file left some memory behind.
bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage* out);

// Decodes straight into the caller's rows of 0xAARRGGBB pixels, pitch bytes
// apart, which must hold width x height pixels: the size that the file's
// header gives (CheckImageHeader). False for a damaged file, or one of
// another size; the rows may then be partly written.
bool DecodePngRows(const std::uint8_t* data, std::size_t size, int width, int height, std::uint8_t* rows, int pitch);

// Receives rows top..top+rows-1 of 0xAARRGGBB pixels, pitch bytes apart,
// which stay valid only for the call.
using PixelBandSink = std::function<void(int top, int rows, const std::uint8_t* pixels, int pitch)>;

// Decodes a file of the given size bandRows rows at a time, so that a large
// picture never lies decoded whole in memory (an interlaced file, whose rows
// come in several passes, is decoded whole first). False for a damaged file
// or one of another size, possibly after some bands were given.
bool DecodePngBands(const std::uint8_t* data, std::size_t size, int width, int height, int bandRows,
                    const PixelBandSink& take);

}  // namespace platform
