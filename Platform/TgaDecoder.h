#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ImageDecoder.h"

namespace platform {

// Colour-mapped, true-colour and grey TGA files, plain or run-length
// encoded. The image arrives with the size that the file's header gives
// (CheckImageHeader) and its pixels allocated; false for a damaged file.
bool DecodeTga(const std::uint8_t* data, std::size_t size, DecodedImage* image);

}  // namespace platform
