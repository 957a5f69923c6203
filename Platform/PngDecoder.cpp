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

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<PngBands::Reader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->at) png_error(png, "truncated");
  std::memcpy(out, reader->data + reader->at, length);
  reader->at += length;
}

}  // namespace

PngBands::PngBands(const std::uint8_t* data, std::size_t size, int width, int height, int bandRows)
    : reader_{data, size, 0}, width_(width), height_(height), bandRows_(bandRows) {}

PngBands::~PngBands() {
  auto* png = static_cast<png_structp>(png_);
  auto* info = static_cast<png_infop>(info_);
  if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
}

// libpng reports errors by a long jump back to the setjmp of the call, over
// its own frames only: what the reader owns lives in its members.
bool PngBands::Open() {
  if (png_ || width_ <= 0 || height_ <= 0 || bandRows_ <= 0) return false;
  const int pitch = width_ * 4;
  try {
    band_.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(std::min(bandRows_, height_)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_ = png;
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  info_ = info;
  if (!info) return false;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &reader_, ReadFromMemory);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != static_cast<png_uint_32>(width_) ||
      png_get_image_height(png, info) != static_cast<png_uint_32>(height_))
    return false;
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
    return DecodePng(reader_.data, reader_.size, &whole_) && whole_.width == width_ && whole_.height == height_;
  // Every colour type becomes 8-bit blue, green, red, alpha.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<png_size_t>(pitch);
}

bool PngBands::Next(const PixelBandSink& take) {
  if (!png_ || Done()) return false;
  const int pitch = width_ * 4;
  const int rows = std::min(bandRows_, height_ - top_);
  if (!whole_.pixels.empty()) {
    take(top_, rows,
         reinterpret_cast<const std::uint8_t*>(whole_.pixels.data()) + static_cast<std::ptrdiff_t>(top_) * pitch,
         pitch);
    top_ += rows;
    return true;
  }
  auto* png = static_cast<png_structp>(png_);
  if (setjmp(png_jmpbuf(png))) {
    top_ = height_;
    return false;
  }
  for (int row = 0; row < rows; ++row)
    png_read_row(png, band_.data() + static_cast<std::ptrdiff_t>(row) * pitch, nullptr);
  take(top_, rows, band_.data(), pitch);
  top_ += rows;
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
