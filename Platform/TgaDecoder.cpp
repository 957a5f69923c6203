/*
 * Turns TGA bytes into the caller's ARGB pixels. The header picks the kind and the pixel depth,
 * and a colour map is read into a table when the kind needs one. Each pixel is then read, plainly
 * or in run-length packets, and put where the header's origin bits say. Width and height are taken
 * from image as already set, not from the header here. A read past the data or a map index outside
 * the table gives false.
 */
#include "Platform/TgaDecoder.h"

#include <vector>

#include "Platform/ImageBytes.h"

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 18;

enum class TgaKind { kColourMapped, kTrueColour, kGrey };

// Types 9 to 11 are 1 to 3 run-length encoded.
bool KindOf(std::uint32_t type, TgaKind* kind) {
  switch (type) {
    case 1:
    case 9: *kind = TgaKind::kColourMapped; return true;
    case 2:
    case 10: *kind = TgaKind::kTrueColour; return true;
    case 3:
    case 11: *kind = TgaKind::kGrey; return true;
    default: return false;
  }
}

bool PixelBitsFit(TgaKind kind, std::uint32_t bits) {
  switch (kind) {
    case TgaKind::kColourMapped: return bits == 8 || bits == 16;
    case TgaKind::kTrueColour: return bits == 15 || bits == 16 || bits == 24 || bits == 32;
    case TgaKind::kGrey: return bits == 8 || bits == 16;
  }
  return false;
}

bool ColourBitsFit(std::uint32_t bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// 0xAARRGGBB of one stored blue-green-red colour of that many bits.
// Colours of 15 and 16 bits are opaque: few writers agree on what the
// sixteenth bit means.
std::uint32_t Colour(const ImageBytes& bytes, std::size_t at, std::uint32_t bits) {
  // Stored blue, green, red, alpha read little-endian is already 0xAARRGGBB; for 24 bits the mask
  // keeps the three colour bytes.
  if (bits == 32) return bytes.U32Le(at);
  if (bits == 24) return 0xFF000000u | (bytes.U32Le(at) & 0xFFFFFFu);
  const std::uint32_t packed = bytes.U16Le(at);
  // Copies the top bits into the low ones so 5 bits span 0 to 255: 31 becomes 248|7 = 255, 16
  // becomes 128|4 = 132.
  const auto widen = [](std::uint32_t five) { return five << 3 | five >> 2; };
  return 0xFF000000u | widen(packed >> 10 & 31) << 16 | widen(packed >> 5 & 31) << 8 | widen(packed & 31);
}

// Grey of 8 bits, or of 8 bits and 8 of alpha.
std::uint32_t Grey(const ImageBytes& bytes, std::size_t at, std::uint32_t bits) {
  const std::uint32_t alpha = bits == 16 ? bytes.U8(at + 1) : 0xFF;
  // Multiplying by 0x010101 copies the grey into red, green and blue: 0x80 gives 0x808080.
  return alpha << 24 | bytes.U8(at) * 0x010101u;
}

}  // namespace

bool DecodeTga(const std::uint8_t* data, std::size_t size, DecodedImage* image) {
  const ImageBytes bytes(data, size);
  TgaKind kind = TgaKind::kTrueColour;
  const std::uint32_t bits = bytes.U8(16);
  if (!bytes.Has(0, kHeaderSize) || !KindOf(bytes.U8(2), &kind) || !PixelBitsFit(kind, bits)) return false;
  // KindOf accepts only 9 to 11 at or above 9, so this is exactly the run-length types.
  const bool rle = bytes.U8(2) >= 9;

  // The colour map follows the image's identification text; an image of
  // another kind may carry one too, which is passed over.
  std::size_t at = kHeaderSize + bytes.U8(0);
  const std::uint32_t mapLength = bytes.U8(1) ? bytes.U16Le(5) : 0;
  const std::uint32_t mapBits = bytes.U8(7);
  // Rounds up to whole bytes: 15 bits take 2, 24 take 3.
  const std::size_t mapEntryBytes = (mapBits + 7) / 8;
  std::vector<std::uint32_t> map;
  if (kind == TgaKind::kColourMapped) {
    if (mapLength == 0 || !ColourBitsFit(mapBits) || !bytes.Has(at, mapLength * mapEntryBytes)) return false;
    for (std::uint32_t i = 0; i < mapLength; ++i) map.push_back(Colour(bytes, at + i * mapEntryBytes, mapBits));
  }
  at += mapLength * mapEntryBytes;

  // Stored indexes are offset by this: with 16 here and 256 entries, index 16 is map[0] and 271 is
  // map[255]; 15 and 272 fail.
  const std::uint32_t firstIndex = bytes.U16Le(3);
  const std::size_t pixelBytes = (bits + 7) / 8;
  const auto readPixel = [&](std::uint32_t* argb) {
    if (!bytes.Has(at, pixelBytes)) return false;
    if (kind == TgaKind::kColourMapped) {
      const std::uint32_t index = bits == 16 ? bytes.U16Le(at) : bytes.U8(at);
      // The lower bound is tested first so the unsigned subtraction cannot wrap.
      if (index < firstIndex || index - firstIndex >= map.size()) return false;
      *argb = map[index - firstIndex];
    } else {
      *argb = kind == TgaKind::kGrey ? Grey(bytes, at, bits) : Colour(bytes, at, bits);
    }
    at += pixelBytes;
    return true;
  };

  const std::size_t width = static_cast<std::size_t>(image->width);
  const std::size_t height = static_cast<std::size_t>(image->height);
  const bool topFirst = bytes.U8(17) & 0x20;
  const bool rightFirst = bytes.U8(17) & 0x10;
  // With width 4 and height 3, stored 5 is row 1, column 1; bottom-first gives y = 3 - 1 - 1 = 1,
  // right-first gives x = 4 - 1 - 1 = 2.
  const auto place = [&](std::size_t stored, std::uint32_t argb) {
    const std::size_t row = stored / width;
    const std::size_t column = stored % width;
    const std::size_t y = topFirst ? row : height - 1 - row;
    const std::size_t x = rightFirst ? width - 1 - column : column;
    image->pixels[y * width + x] = argb;
  };
  std::size_t stored = 0;
  std::uint32_t argb = 0;
  // An image of zero width or height skips the loop, so place never divides by zero.
  while (stored < width * height) {
    std::size_t packet = 1;
    bool repeated = false;
    if (rle) {
      if (!bytes.Has(at, 1)) return false;
      // The low seven bits are the count less one: 0x83 is a run of 4 copies, 0x03 is 4 pixels
      // stored one after another.
      packet = (bytes.U8(at) & 0x7F) + 1;
      repeated = bytes.U8(at) & 0x80;
      ++at;
    }
    // A packet may run past the last pixel; what lies beyond is not the image's.
    for (std::size_t i = 0; i < packet && stored < width * height; ++i, ++stored) {
      // A repeated packet reads only its first pixel; argb keeps it for the rest.
      if ((i == 0 || !repeated) && !readPixel(&argb)) return false;
      place(stored, argb);
    }
  }
  // Bytes after the last pixel are not checked.
  return true;
}

}  // namespace platform
