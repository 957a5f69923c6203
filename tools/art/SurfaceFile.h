#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace art {

// An image surface's pixels as Cairo holds them once drawing is flushed:
// premultiplied native-endian ARGB words, stride bytes from row to row.
struct SurfacePixels {
  int width;
  int height;
  int stride;
  const unsigned char* data;
};

inline SurfacePixels PixelsOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  return {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
          cairo_image_surface_get_stride(surface), cairo_image_surface_get_data(surface)};
}

// A premultiplied 0xAARRGGBB word with its colour divided by its alpha, as
// the picture files store it; a transparent pixel is 0.
inline std::uint32_t StraightArgb(std::uint32_t premultiplied) {
  const std::uint32_t alpha = premultiplied >> 24;
  if (alpha == 0 || alpha == 255) return alpha == 0 ? 0 : premultiplied;
  const auto straight = [&](int shift) {
    return std::min<std::uint32_t>(255, (((premultiplied >> shift) & 0xFF) * 255 + alpha / 2) / alpha) << shift;
  };
  return alpha << 24 | straight(16) | straight(8) | straight(0);
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file opened for writing, closed when the pointer goes; null when it
// cannot be opened.
inline std::unique_ptr<std::FILE, FileCloser> WriteFile(const std::filesystem::path& path) {
  return std::unique_ptr<std::FILE, FileCloser>(std::fopen(path.c_str(), "wb"));
}

}  // namespace art
