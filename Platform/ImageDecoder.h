#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ImageType { kBmp, kJpg, kGif, kPng, kTga };

// The most pixels a picture may have, whatever its format: 4096 x 4096. The
// game's largest, the sprites' atlas (1992 x 7644, 15,226,848 pixels), fits
// with a tenth to spare. A header that claims more is refused before any
// canvas is made, so that no file, however it is padded to look as large as
// its claim, costs more than the game's own pictures do.
constexpr std::uint64_t kMaxImagePixels = std::uint64_t{1} << 24;

struct DecodedImage {
  int width = 0;
  int height = 0;
  // 0xAARRGGBB, top row first, whatever the file's own row order.
  std::vector<std::uint32_t> pixels;
};

// The bytes at the start of a PNG file that say its size.
constexpr std::size_t kPngHeaderBytes = 33;

// False, with the reason, when the bytes do not begin with a header of that
// type that a texture can hold: a side longer than maxSide, more than
// kMaxImagePixels pixels, or fewer bytes than the claimed pixels need. Nothing
// is decoded; width and height receive the header's size. The bytes may be
// only the first of a file of fileSize bytes, as long as they hold its header.
bool CheckImageHeader(const std::uint8_t* data, std::size_t size, std::uint64_t fileSize, ImageType type, int maxSide,
                      int* width, int* height, std::string* error);

// False, with the reason, when the bytes are not a readable image of that
// type. The header is checked first: a side longer than maxSide, more than
// kMaxImagePixels pixels, or fewer bytes than the claimed pixels need refuse
// the file before anything is decoded. Safe to call from any thread.
bool DecodeImage(const std::uint8_t* data, std::size_t size, ImageType type, int maxSide, DecodedImage* out,
                 std::string* error);

}  // namespace platform
