/*
 * Decodes a BMP file into 32-bit ARGB pixels. ReadLayout reads the short OS/2 header or a longer
 * Windows one into a BmpLayout, which holds the depth, compression, row order, pixel offset,
 * palette and colour masks. It refuses any combination that the decoders cannot handle. DecodeBmp
 * then sends run-length bitmaps to DecodeRuns and all others to DecodeRows.
 */
#include "Platform/BmpDecoder.h"

#include <bit>
#include <vector>

#include "Platform/ImageBytes.h"

namespace platform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
// An info header of 12 bytes marks the OS/2 core format, and Windows headers are 40 bytes or more.
constexpr std::size_t kCoreHeaderSize = 12;
// These are the values of the header's compression field.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

struct BmpLayout {
  std::uint32_t bits = 0;
  std::uint32_t compression = kRgb;
  // In a Windows header a negative height means that the rows run from the top.
  bool topFirst = false;
  // This is the offset of the pixel data from the start of the file, as the file header gives it.
  std::size_t pixelsAt = 0;
  std::vector<std::uint32_t> palette;
  // Whether the file gives the masks; 32-bit pixels without them are blue,
  // green, red and a byte left over.
  bool masked = false;
  // Red, green, blue and alpha; no alpha mask leaves the pixels opaque.
  std::uint32_t masks[4] = {};
};

// One channel of a pixel through its mask, scaled to 8 bits.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // A missing mask gives 0, which also keeps the shift below from being 32.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  // The field's value is scaled to 0..255 against the field's largest value. For a 5-bit field, 31
  // gives 31*255/31 = 255 and 16 gives 16*255/31 = 131. The 64-bit product keeps a full 32-bit
  // mask from overflowing.
  return static_cast<std::uint32_t>(std::uint64_t{(pixel & mask) >> shift} * 255 / (mask >> shift));
}

std::uint32_t Masked(std::uint32_t pixel, const std::uint32_t (&masks)[4]) {
  // The result is packed as alpha, red, green and blue, from the high byte to the low one.
  const std::uint32_t alpha = masks[3] ? Channel(pixel, masks[3]) : 0xFF;
  return alpha << 24 | Channel(pixel, masks[0]) << 16 | Channel(pixel, masks[1]) << 8 | Channel(pixel, masks[2]);
}

bool ReadLayout(const ImageBytes& bytes, BmpLayout* layout) {
  const std::uint32_t infoSize = bytes.U32Le(kFileHeaderSize);
  const bool core = infoSize == kCoreHeaderSize;
  if (!core && infoSize < 40) return false;
  // A core header stores the bit count at offset 24 and a Windows header at 28; a core header has
  // no compression field.
  layout->bits = bytes.U16Le(core ? 24 : 28);
  layout->compression = core ? kRgb : bytes.U32Le(30);
  layout->topFirst = !core && static_cast<std::int32_t>(bytes.U32Le(22)) < 0;
  layout->pixelsAt = bytes.U32Le(10);
  // The palette or the masks start right after the info header.
  std::size_t at = kFileHeaderSize + infoSize;
  if (!bytes.Has(0, at)) return false;

  const std::uint32_t bits = layout->bits;
  const std::uint32_t compression = layout->compression;
  const bool masked = compression == kBitFields || compression == kAlphaBitFields;
  layout->masked = masked;
  const bool fits = compression == kRgb ? bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32
                    : compression == kRle8 ? bits == 8
                    : compression == kRle4 ? bits == 4
                                           : masked && (bits == 16 || bits == 32);
  // Encoded rows can only be stored from the bottom up.
  if (!fits || (layout->topFirst && (compression == kRle8 || compression == kRle4))) return false;

  if (masked) {
    // The masks follow a short header, and are part of a longer one.
    const std::size_t count = compression == kAlphaBitFields ? 4 : 3;
    // With a 52-byte header and three masks, 52 >= 52, so the masks are read at 54, inside the
    // header. With a 40-byte header they are also read at 54, but that lies after the header, so
    // at moves past them.
    const std::size_t masksAt = infoSize >= 40 + 4 * count ? kFileHeaderSize + 40 : at;
    if (!bytes.Has(masksAt, 4 * count)) return false;
    for (std::size_t i = 0; i < count; ++i) layout->masks[i] = bytes.U32Le(masksAt + 4 * i);
    if (masksAt == at) at += 4 * count;
  } else if (bits == 16) {
    // Plain 16-bit pixels hold five bits each of red, green and blue, and the top bit is unused.
    layout->masks[0] = 0x7C00;
    layout->masks[1] = 0x03E0;
    layout->masks[2] = 0x001F;
  }
  // A header of at least 56 bytes gives the alpha mask at offset 52 of the info header.
  if (infoSize >= 56 && masked) layout->masks[3] = bytes.U32Le(kFileHeaderSize + 52);

  if (bits <= 8) {
    // This is the header's count of colours used. A count of 0, or one too large for the depth,
    // means a full palette of 1 << bits entries, so 8 bits with a count of 0 gives 256.
    const std::uint32_t used = core ? 0 : bytes.U32Le(46);
    const std::uint32_t count = used == 0 || used > (1u << bits) ? 1u << bits : used;
    const std::size_t entryBytes = core ? 3 : 4;
    if (!bytes.Has(at, count * entryBytes)) return false;
    for (std::uint32_t i = 0; i < count; ++i)
      layout->palette.push_back(0xFF000000u | (bytes.U32Le(at + i * entryBytes) & 0xFFFFFFu));
  }
  return true;
}

// Rows of whole bytes, each padded to four.
bool DecodeRows(const ImageBytes& bytes, const BmpLayout& layout, DecodedImage* image) {
  const std::size_t width = static_cast<std::size_t>(image->width);
  const std::size_t height = static_cast<std::size_t>(image->height);
  // Each row's bits are rounded up to a multiple of 32 and given in bytes. A 10-pixel 24-bit row
  // is 240 bits, padded to 256 bits, which is 32 bytes.
  const std::size_t stride = (width * layout.bits + 31) / 32 * 4;
  if (!bytes.Has(layout.pixelsAt, stride * height)) return false;
  for (std::size_t row = 0; row < height; ++row) {
    const std::size_t rowAt = layout.pixelsAt + row * stride;
    // A bottom-up file stores the picture's last row first.
    std::uint32_t* target = image->pixels.data() + (layout.topFirst ? row : height - 1 - row) * width;
    for (std::size_t x = 0; x < width; ++x) {
      switch (layout.bits) {
        case 32:
          target[x] = layout.masked ? Masked(bytes.U32Le(rowAt + 4 * x), layout.masks)
                                    : 0xFF000000u | (bytes.U32Le(rowAt + 4 * x) & 0xFFFFFFu);
          break;
        case 24: target[x] = 0xFF000000u | (bytes.U32Le(rowAt + 3 * x) & 0xFFFFFFu); break;
        case 16: target[x] = Masked(bytes.U16Le(rowAt + 2 * x), layout.masks); break;
        default: {
          // Indices narrower than a byte are packed from the high bit. For 4 bits at x = 3, bit 12
          // lies in byte 1, and the byte is shifted right by 8-4-4 = 0 and masked with 15.
          const std::size_t bit = x * layout.bits;
          const std::uint32_t index =
              bytes.U8(rowAt + bit / 8) >> (8 - layout.bits - bit % 8) & ((1u << layout.bits) - 1);
          // An index past the end of the palette fails the whole decode.
          if (index >= layout.palette.size()) return false;
          target[x] = layout.palette[index];
        }
      }
    }
  }
  return true;
}

// Runs of 8- or 4-bit indices, from the bottom row up, until the mark of the
// bitmap's end; a run or a jump past the edge of the picture is cut there.
bool DecodeRuns(const ImageBytes& bytes, const BmpLayout& layout, DecodedImage* image) {
  const std::size_t width = static_cast<std::size_t>(image->width);
  const std::size_t height = static_cast<std::size_t>(image->height);
  std::size_t x = 0;
  std::size_t row = 0;
  // put writes only inside the picture but always advances x, so an overlong run is cut off rather
  // than refused.
  const auto put = [&](std::uint32_t index) {
    if (index >= layout.palette.size()) return false;
    if (x < width && row < height) image->pixels[(height - 1 - row) * width + x] = layout.palette[index];
    ++x;
    return true;
  };
  const bool four = layout.compression == kRle4;
  // Codes are two bytes each: a nonzero first byte is a run of that many copies of the second
  // byte's index.
  for (std::size_t at = layout.pixelsAt; bytes.Has(at, 2); at += 2) {
    const std::uint32_t count = bytes.U8(at);
    const std::uint32_t value = bytes.U8(at + 1);
    if (count > 0) {
      for (std::uint32_t i = 0; i < count; ++i)
        if (!put(four ? (i % 2 ? value & 15 : value >> 4) : value)) return false;
      continue;
    }
    switch (value) {
      case 0:
        x = 0;
        ++row;
        break;
      // This code marks the end of the bitmap.
      case 1: return true;
      case 2:
        // A jump moves right and up by the next two bytes, since rows are counted from the bottom.
        if (!bytes.Has(at + 2, 2)) return false;
        x += bytes.U8(at + 2);
        row += bytes.U8(at + 3);
        at += 2;
        break;
      default: {
        // value indices stored as they are, padded to a whole 16-bit word.
        const std::size_t stored = four ? (value + 1) / 2 : value;
        if (!bytes.Has(at + 2, stored)) return false;
        for (std::uint32_t i = 0; i < value; ++i) {
          const std::uint32_t byte = bytes.U8(at + 2 + (four ? i / 2 : i));
          if (!put(four ? (i % 2 ? byte & 15 : byte >> 4) : byte)) return false;
        }
        at += (stored + 1) / 2 * 2;
      }
    }
  }
  // Data that runs out before the end mark fails.
  return false;
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedImage* image) {
  const ImageBytes bytes(data, size);
  BmpLayout layout;
  if (!bytes.Matches(0, "BM") || !ReadLayout(bytes, &layout)) return false;
  if (layout.compression == kRle8 || layout.compression == kRle4) return DecodeRuns(bytes, layout, image);
  return DecodeRows(bytes, layout, image);
}

}  // namespace platform
