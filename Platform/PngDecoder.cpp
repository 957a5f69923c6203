/*
 * Decodes PNG files with libpng in three ways. DecodePng decodes a whole file into a new pixel
 * vector. DecodePngRows decodes straight into the caller's rows through libpng's simplified image
 * calls. PngBands decodes band by band from a byte source through the row calls. DecodePng reads
 * only the header first to size its buffer, then hands the same bytes to DecodePngRows. A PngBands
 * must be opened before Next. Any libpng error comes back as a long jump to the setjmp of
 * whichever of Open or Next is running.
 */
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
  // The caller sized the rows for width x height pixels at pitch bytes, so a file of another size,
  // or a pitch shorter than a row of 4-byte pixels, is refused before anything is written. The
  // image is freed here because the begin step succeeded and no finish step follows.
  if (image.width != static_cast<png_uint_32>(width) || image.height != static_cast<png_uint_32>(height) ||
      pitch < width * 4) {
    png_image_free(&image);
    return false;
  }
  // The begin step set the format to the file's own; setting it afterwards makes the finish step
  // convert every pixel to this one.
  image.format = PNG_FORMAT_BGRA;
  // The stride counts 8-bit components, which are bytes.
  return png_image_finish_read(&image, nullptr, rows, pitch, nullptr) != 0;
}

namespace {

// libpng's read callback; its io pointer is the &source_ that Open registers. A short read raises
// png_error, which long-jumps to Open's or Next's setjmp, so libpng never continues on fewer bytes
// than it asked for.
void ReadFromSource(png_structp png, png_bytep out, png_size_t length) {
  const auto& source = *static_cast<const ByteSource*>(png_get_io_ptr(png));
  if (source(out, length) != length) png_error(png, "truncated");
}

}  // namespace

PngBands::PngBands(ByteSource source, int width, int height, int bandRows)
    : source_(std::move(source)), width_(width), height_(height), bandRows_(bandRows) {}

PngBands::~PngBands() {
  auto* png = static_cast<png_structp>(png_);
  auto* info = static_cast<png_infop>(info_);
  // Open may stop at any step after creating the structs, so the destructor is where they are
  // freed; info is passed only if it was created.
  if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
}

// libpng reports errors by a long jump back to the setjmp of the call, over
// its own frames only: what the reader owns lives in its members.
bool PngBands::Open() {
  // Open works once: a second call, an empty source or a non-positive size fails. png_ and info_
  // are stored as soon as they are made, so the destructor frees them on every return path.
  if (png_ || !source_ || width_ <= 0 || height_ <= 0 || bandRows_ <= 0) return false;
  const int pitch = width_ * 4;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_ = png;
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  info_ = info;
  if (!info) return false;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source_, ReadFromSource);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != static_cast<png_uint_32>(width_) ||
      png_get_image_height(png, info) != static_cast<png_uint_32>(height_))
    return false;
  // Every colour type becomes 8-bit blue, green, red, alpha.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  // The returned pass count is above 1 only for an interlaced file. Its rows come in several
  // passes, so it cannot be handed out row by row and is decoded whole.
  const bool interlaced = png_set_interlace_handling(png) > 1;
  png_read_update_info(png, info);
  // After the transforms each row must be 4 bytes a pixel, e.g. 400 bytes for width 100; anything
  // else would overrun the buffers sized by pitch.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(pitch)) return false;
  // Otherwise a band buffer holds min(bandRows, height) rows: with bandRows 64 and height 10, it
  // holds 10 rows.
  return interlaced ? ReadInterlaced() : Reserve(&band_, static_cast<std::size_t>(std::min(bandRows_, height_)));
}

// Called under Open's setjmp.
bool PngBands::ReadInterlaced() {
  if (!Reserve(&whole_, static_cast<std::size_t>(height_))) return false;
  try {
    wholeRows_.resize(static_cast<std::size_t>(height_));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int row = 0; row < height_; ++row)
    wholeRows_[static_cast<std::size_t>(row)] = whole_.data() + static_cast<std::ptrdiff_t>(row) * width_ * 4;
  // png_read_image runs every pass over the row pointers set just above.
  png_read_image(static_cast<png_structp>(png_), wholeRows_.data());
  return true;
}

bool PngBands::Reserve(std::vector<std::uint8_t>* pixels, std::size_t rows) const {
  try {
    pixels->resize(static_cast<std::size_t>(width_) * 4 * rows);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool PngBands::Next(const PixelBandSink& take) {
  if (!png_ || Done()) return false;
  const int pitch = width_ * 4;
  // The last band may be shorter: with height 100 and bandRows 32, the bands are 32, 32, 32 and 4
  // rows.
  const int rows = std::min(bandRows_, height_ - top_);
  auto* png = static_cast<png_structp>(png_);
  if (setjmp(png_jmpbuf(png))) {
    // A libpng error ends the reader: Done turns true and later calls return false.
    top_ = height_;
    return false;
  }
  const std::uint8_t* pixels = nullptr;
  // An empty whole_ means the file is not interlaced, so this band's rows are decoded now into
  // band_; otherwise the band already lies in whole_ at row top_.
  if (whole_.empty()) {
    for (int row = 0; row < rows; ++row)
      png_read_row(png, band_.data() + static_cast<std::ptrdiff_t>(row) * pitch, nullptr);
    pixels = band_.data();
  } else {
    pixels = whole_.data() + static_cast<std::ptrdiff_t>(top_) * pitch;
  }
  // The last band waits for the file's end, whose checks (the last chunk's
  // checksum, the end chunk) a damaged file may still fail.
  if (top_ + rows == height_) png_read_end(png, nullptr);
  // take runs after the end check, so the last band is only handed on if the file's end reads
  // correctly.
  take(top_, rows, pixels, pitch);
  top_ += rows;
  return true;
}

bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  const auto width = static_cast<int>(image.width);
  const auto height = static_cast<int>(image.height);
  // Only the size is taken from this first read; DecodePngRows parses the data again from its
  // start.
  png_image_free(&image);
  std::vector<std::uint32_t> pixels;
  try {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!DecodePngRows(data, size, width, height, reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4))
    return false;
  // out is written only on success.
  out->width = width;
  out->height = height;
  out->pixels = std::move(pixels);
  return true;
}

}  // namespace platform
