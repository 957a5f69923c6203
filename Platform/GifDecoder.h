#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ImageDecoder.h"

namespace platform {

// The first frame of a GIF file, at its place on a canvas of the size that
// the file's header gives (CheckImageHeader), with the image's pixels
// allocated, all clear: what the frame does not cover stays clear, as do its
// pixels of the transparent colour. False for a damaged file.
bool DecodeGif(const std::uint8_t* data, std::size_t size, DecodedImage* image);

}  // namespace platform
