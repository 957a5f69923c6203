#pragma once

#include <cairo.h>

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

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file opened for writing, closed when the pointer goes; null when it
// cannot be opened.
inline std::unique_ptr<std::FILE, FileCloser> WriteFile(const std::filesystem::path& path) {
  return std::unique_ptr<std::FILE, FileCloser>(std::fopen(path.c_str(), "wb"));
}

}  // namespace art
