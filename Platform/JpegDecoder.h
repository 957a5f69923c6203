#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ImageDecoder.h"

namespace platform {

// Grey, colour and CMYK JPEG files, baseline or progressive, decoded by
// libjpeg. The image arrives with the size that the file's header gives
// (CheckImageHeader) and its pixels allocated. False for a file libjpeg
// finds damaged, even where it could go on, and for one of more scans than
// any encoder writes: each scan of a progressive file passes over the whole
// picture again.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage* image);

}  // namespace platform
