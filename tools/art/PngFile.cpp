/*
 * Writes a cairo image surface as an 8-bit RGBA PNG with libpng. PixelsOf gives the width, height,
 * stride and data. Each row is turned into straight RGBA bytes in one reused buffer and handed to
 * libpng in turn, with the fastest compression and the Sub filter. Any failure returns false.
 */
#include "tools/art/PngFile.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "tools/art/SurfaceFile.h"

namespace art {

namespace {

// One row of premultiplied native-endian ARGB words as straight RGBA bytes.
void StraightRow(const std::uint32_t* in, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const std::uint32_t pixel = StraightArgb(in[x]);
    // Shifts 16, 8 and 0 take red, green and blue for c 0 to 2, and shift 24 takes alpha for c 3,
    // which gives RGBA byte order.
    for (int c = 0; c < 4; ++c) out[4 * x + c] = static_cast<std::uint8_t>(pixel >> (c < 3 ? 16 - 8 * c : 24));
  }
}

}  // namespace

bool WritePng(cairo_surface_t* surface, const std::filesystem::path& path) {
  const auto [width, height, stride, data] = PixelsOf(surface);
  const auto file = WriteFile(path);
  // The write fails if the file could not be opened or the surface has no pixel data.
  if (!file || !data) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
  // libpng reports errors by jumping back here; the structs are freed and the call fails.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  // Level 1 with the Sub filter trades file size for speed.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Rows are found by stride, which can be larger than width × 4.
    StraightRow(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride), width,
                row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The flush result reports write errors that were still held in the buffer.
  return std::fflush(file.get()) == 0;
}

}  // namespace art
