#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ImageDecoder.h"

namespace platform {

// PNG files are decoded by libpng itself: through the general image library
// every damaged file left some memory behind.
bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage* out);

// Decodes straight into the caller's rows of 0xAARRGGBB pixels, pitch bytes
// apart, which must hold width x height pixels: the size that the file's
// header gives (CheckImageHeader). False for a damaged file, or one of
// another size; the rows may then be partly written.
bool DecodePngRows(const std::uint8_t* data, std::size_t size, int width, int height, std::uint8_t* rows,
                   int pitch);

}  // namespace platform
