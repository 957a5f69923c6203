#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ImageDecoder.h"

namespace platform {

// Windows and OS/2 bitmaps of 1, 4, 8, 16, 24 or 32 bits a pixel, plain,
// run-length encoded or with colour masks. The image arrives with the size
// that the file's header gives (CheckImageHeader) and its pixels allocated,
// all clear: pixels that an encoded bitmap skips stay clear. False for a
// damaged file, and for one that holds a JPEG or PNG picture.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedImage* image);

}  // namespace platform
