#include "Platform/PngDecoder.h"

#include <png.h>

#include <bit>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// Little-endian BGRA bytes are 0xAARRGGBB words.
static_assert(std::endian::native == std::endian::little);

bool DecodePngRows(const std::uint8_t* data, std::size_t size, int width, int height, std::uint8_t* rows,
                   int pitch) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // libpng frees the image itself when either step fails.
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (image.width != static_cast<png_uint_32>(width) || image.height != static_cast<png_uint_32>(height) ||
      pitch < width * 4) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  // The stride counts 8-bit components, which are bytes.
  return png_image_finish_read(&image, nullptr, rows, pitch, nullptr) != 0;
}

bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  const auto width = static_cast<int>(image.width);
  const auto height = static_cast<int>(image.height);
  png_image_free(&image);
  std::vector<std::uint32_t> pixels;
  try {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!DecodePngRows(data, size, width, height, reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4))
    return false;
  out->width = width;
  out->height = height;
  out->pixels = std::move(pixels);
  return true;
}

}  // namespace platform
