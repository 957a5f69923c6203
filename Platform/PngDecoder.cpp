#include "Platform/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// Little-endian BGRA bytes are 0xAARRGGBB words.
static_assert(std::endian::native == std::endian::little);

bool DecodePngRows(const std::uint8_t* data, std::size_t size, int width, int height, std::uint8_t* rows, int pitch) {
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

namespace {

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->at) png_error(png, "truncated");
  std::memcpy(out, reader->data + reader->at, length);
  reader->at += length;
}

enum class BandRead { kDone, kFailed, kInterlaced };

// libpng reports errors by a long jump back here, over its own frames only:
// everything this function owns is made before the jump target is set.
BandRead ReadBands(const std::uint8_t* data, std::size_t size, int width, int height, std::uint8_t* band, int bandRows,
                   const PixelBandSink& take) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  MemoryReader reader{data, size, 0};
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return BandRead::kFailed;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return BandRead::kFailed;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  if (interlaced || png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
      png_get_image_height(png, info) != static_cast<png_uint_32>(height)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return interlaced ? BandRead::kInterlaced : BandRead::kFailed;
  }
  // Every colour type becomes 8-bit blue, green, red, alpha.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const int pitch = width * 4;
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(pitch)) png_error(png, "unexpected row size");
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    for (int row = 0; row < rows; ++row) png_read_row(png, band + static_cast<std::ptrdiff_t>(row) * pitch, nullptr);
    take(top, rows, band, pitch);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return BandRead::kDone;
}

}  // namespace

bool DecodePngBands(const std::uint8_t* data, std::size_t size, int width, int height, int bandRows,
                    const PixelBandSink& take) {
  if (width <= 0 || height <= 0 || bandRows <= 0) return false;
  const int pitch = width * 4;
  std::vector<std::uint8_t> band;
  try {
    band.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(std::min(bandRows, height)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  const BandRead read = ReadBands(data, size, width, height, band.data(), bandRows, take);
  if (read != BandRead::kInterlaced) return read == BandRead::kDone;
  DecodedImage whole;
  if (!DecodePng(data, size, &whole) || whole.width != width || whole.height != height) return false;
  const auto* pixels = reinterpret_cast<const std::uint8_t*>(whole.pixels.data());
  for (int top = 0; top < height; top += bandRows)
    take(top, std::min(bandRows, height - top), pixels + static_cast<std::ptrdiff_t>(top) * pitch, pitch);
  return true;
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
