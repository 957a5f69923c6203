#pragma once

#include <cairo.h>

#include <filesystem>

namespace art {

// Writes an opaque ARGB32 surface as a DDS file of DXT1 blocks, an eighth of
// its pixels' bytes: for a picture the game shows only for a moment, whose
// blocks of 4 x 4 go unseen, and which would otherwise sit in memory whole
// while it waits. False, with nothing written, when a pixel is not opaque:
// DXT1 would lose its alpha.
bool WriteOpaqueDxt1Dds(cairo_surface_t* surface, const std::filesystem::path& path);

// Writes an ARGB32 surface as a DDS file of DXT5 blocks, a quarter of its
// pixels' bytes, as the game would compress the picture itself when it
// reads it: for a picture too large to keep exact, which then costs the
// game no compressing, nor inflating a PNG, at every load.
bool WriteDxt5Dds(cairo_surface_t* surface, const std::filesystem::path& path);

}  // namespace art
