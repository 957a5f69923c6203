/*
 * Refuses a file by its header alone, then decodes it into an 0xAARRGGBB canvas. DecodeImage runs
 * CheckImageHeader with the whole file as its own size, then hands the checked width and height to
 * DecodeOfSize. DecodeOfSize passes PNG straight to its decoder and gives the other formats a
 * cleared canvas of that size to fill.
 */
#include "Platform/ImageDecoder.h"

#include <algorithm>
#include <limits>
#include <new>

#include "Platform/BmpDecoder.h"
#include "Platform/GifDecoder.h"
#include "Platform/ImageHeader.h"
#include "Platform/JpegDecoder.h"
#include "Platform/PngDecoder.h"
#include "Platform/TgaDecoder.h"

namespace platform {

namespace {

// The pixels of a checked header's size, all clear, go to the decoder of the
// type.
bool DecodeOfSize(const std::uint8_t* data, std::size_t size, ImageType type, int width, int height,
                  DecodedImage* out) {
  // PNG skips the canvas below; DecodePng sets the size and pixels itself.
  if (type == ImageType::kPng) return DecodePng(data, size, out);
  out->width = width;
  out->height = height;
  // Widened to size_t before multiplying, so two int sides cannot overflow.
  out->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  switch (type) {
    case ImageType::kBmp: return DecodeBmp(data, size, out);
    case ImageType::kJpg: return DecodeJpeg(data, size, out);
    case ImageType::kGif: return DecodeGif(data, size, out);
    case ImageType::kTga: return DecodeTga(data, size, out);
    case ImageType::kPng: break;
  }
  // A type value outside the enumerators reaches here and fails.
  return false;
}

}  // namespace

// Checked before any decoder sees the file: a header of a few bytes may
// claim gigabytes of pixels.
bool CheckImageHeader(const std::uint8_t* data, std::size_t size, std::uint64_t fileSize, ImageType type, int maxSide,
                      int* width, int* height, std::string* error) {
  // Also refuses more bytes than the file is said to hold.
  if (!data || size == 0 || size > fileSize || fileSize > std::numeric_limits<std::uint32_t>::max()) {
    *error = "empty or too large";
    return false;
  }
  ImageHeader header;
  if (!ReadImageHeader(data, size, type, &header)) {
    *error = "no image header of that type";
    return false;
  }
  const std::string claimed = std::to_string(header.width) + " x " + std::to_string(header.height);
  // Clamping maxSide at 0 makes a negative limit refuse every size; cast alone, -1 would become
  // 4294967295 and refuse none.
  if (header.width == 0 || header.height == 0 || header.width > static_cast<std::uint32_t>(std::max(maxSide, 0)) ||
      header.height > static_cast<std::uint32_t>(std::max(maxSide, 0))) {
    *error = "its header claims " + claimed + " pixels, beyond what a texture can hold";
    return false;
  }
  // The 64-bit product of two 32-bit sides cannot overflow.
  if (std::uint64_t{header.width} * header.height > kMaxImagePixels) {
    *error = "its header claims " + claimed + " pixels, more than the " + std::to_string(kMaxImagePixels) +
             " a picture may have";
    return false;
  }
  if (header.minimumFileSize > fileSize) {
    *error = "its header claims " + claimed + " pixels, more than its " + std::to_string(fileSize) + " bytes can hold";
    return false;
  }
  *width = static_cast<int>(header.width);
  *height = static_cast<int>(header.height);
  return true;
}

bool DecodeImage(const std::uint8_t* data, std::size_t size, ImageType type, int maxSide, DecodedImage* out,
                 std::string* error) {
  int width = 0;
  int height = 0;
  // The whole file is in hand, so its size is also the file's size.
  if (!CheckImageHeader(data, size, size, type, maxSide, &width, &height, error)) return false;
  bool decoded = false;
  // A failed allocation, in the canvas or inside a decoder, counts as a damaged file.
  try {
    decoded = DecodeOfSize(data, size, type, width, height, out);
  } catch (const std::bad_alloc&) {
    decoded = false;
  }
  // A partly filled canvas is cleared, not returned.
  if (!decoded) {
    *out = {};
    *error = "truncated or damaged";
  }
  return decoded;
}

}  // namespace platform
