#include "tools/art/DdsFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "Core/Render/DxtEncoder.h"
#include "tools/art/SurfaceFile.h"

namespace art {

namespace {

constexpr int kBlockBytes = 8;
constexpr int kDxt5BlockBytes = 16;
constexpr std::uint32_t kHeaderBytes = 124;
// Caps, height, width, pixel format and linear size.
constexpr std::uint32_t kHeaderFlags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000;
constexpr std::uint32_t kFourCcFlag = 0x4;
constexpr std::uint32_t kTextureCaps = 0x1000;

constexpr std::uint32_t FourCc(const char (&code)[5]) {
  return static_cast<std::uint32_t>(code[0]) | static_cast<std::uint32_t>(code[1]) << 8 |
         static_cast<std::uint32_t>(code[2]) << 16 | static_cast<std::uint32_t>(code[3]) << 24;
}

void PutLittleEndian(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool Opaque(const unsigned char* data, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

// A DDS file of one level of blocks of the compression fourCc.
bool WriteDds(const std::filesystem::path& path, int width, int height, std::uint32_t fourCc,
              const std::vector<std::uint8_t>& blocks) {
  std::array<std::uint8_t, 4 + kHeaderBytes> header{};
  PutLittleEndian(&header[0], FourCc("DDS "));
  std::uint8_t* fields = &header[4];
  PutLittleEndian(fields + 0, kHeaderBytes);
  PutLittleEndian(fields + 4, kHeaderFlags);
  PutLittleEndian(fields + 8, static_cast<std::uint32_t>(height));
  PutLittleEndian(fields + 12, static_cast<std::uint32_t>(width));
  PutLittleEndian(fields + 16, static_cast<std::uint32_t>(blocks.size()));
  PutLittleEndian(fields + 24, 1);   // levels
  PutLittleEndian(fields + 72, 32);  // the pixel format's size
  PutLittleEndian(fields + 76, kFourCcFlag);
  PutLittleEndian(fields + 80, fourCc);
  PutLittleEndian(fields + 104, kTextureCaps);
  const auto file = WriteFile(path);
  return file && std::fwrite(header.data(), 1, header.size(), file.get()) == header.size() &&
         std::fwrite(blocks.data(), 1, blocks.size(), file.get()) == blocks.size() && std::fflush(file.get()) == 0;
}

// The colour half of a DXT5 block is a DXT1 block, except that DXT1 reads
// a first colour not above the second as three colours and transparency:
// such a block has its colours swapped, and each pixel's index with them.
void ToFourColourDxt1(const std::uint8_t* dxt5Colour, std::uint8_t* out) {
  const auto colour = [&](int i) { return static_cast<std::uint16_t>(dxt5Colour[2 * i] | dxt5Colour[2 * i + 1] << 8); };
  const std::uint16_t first = colour(0);
  const std::uint16_t second = colour(1);
  std::uint32_t indices = static_cast<std::uint32_t>(dxt5Colour[4]) | static_cast<std::uint32_t>(dxt5Colour[5]) << 8 |
                          static_cast<std::uint32_t>(dxt5Colour[6]) << 16 |
                          static_cast<std::uint32_t>(dxt5Colour[7]) << 24;
  std::uint16_t high = first;
  std::uint16_t low = second;
  if (first == second) {
    indices = 0;  // one colour: every pixel the first
  } else if (first < second) {
    high = second;
    low = first;
    indices ^= 0x55555555u;  // 0 <-> 1 and 2 <-> 3
  }
  const std::array<std::uint8_t, kBlockBytes> block{
      static_cast<std::uint8_t>(high),          static_cast<std::uint8_t>(high >> 8),
      static_cast<std::uint8_t>(low),           static_cast<std::uint8_t>(low >> 8),
      static_cast<std::uint8_t>(indices),       static_cast<std::uint8_t>(indices >> 8),
      static_cast<std::uint8_t>(indices >> 16), static_cast<std::uint8_t>(indices >> 24)};
  std::copy(block.begin(), block.end(), out);
}

// The block's colours have 5 bits of red and blue and 6 of green: a smooth
// gradient would show its steps as bands. An ordered pattern of less than a
// step, added before encoding, breaks them into a grain too fine to see.
std::vector<std::uint32_t> Dithered(const unsigned char* data, int width, int height, int stride) {
  static constexpr std::array<std::array<int, 4>, 4> kBayer{
      {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};
  // Red, green and blue: their steps, 256 / 32, 256 / 64, 256 / 32.
  static constexpr std::array<int, 3> kStep{8, 4, 8};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const double offset =
          (kBayer[static_cast<std::size_t>(y % 4)][static_cast<std::size_t>(x % 4)] + 0.5) / 16.0 - 0.5;
      std::uint32_t pixel = row[x] & 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const int value = static_cast<int>((row[x] >> shift) & 0xFF) +
                          static_cast<int>(std::lround(offset * kStep[static_cast<std::size_t>(c)]));
        pixel |= static_cast<std::uint32_t>(std::clamp(value, 0, 255)) << shift;
      }
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = pixel;
    }
  }
  return pixels;
}

}  // namespace

bool WriteOpaqueDxt1Dds(cairo_surface_t* surface, const std::filesystem::path& path) {
  const auto [width, height, stride, data] = PixelsOf(surface);
  // Opaque pixels are the same premultiplied or straight: Cairo's words are
  // the 0xAARRGGBB pixels the encoder takes.
  if (!data || width <= 0 || height <= 0 || !Opaque(data, width, height, stride)) return false;
  const std::vector<std::uint32_t> pixels = Dithered(data, width, height, stride);
  const int blocksAcross = (width + 3) / 4;
  const int blockRows = (height + 3) / 4;
  std::vector<std::uint8_t> dxt5(static_cast<std::size_t>(blocksAcross) * kDxt5BlockBytes * blockRows);
  render::EncodeDxt5(reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height, width * 4, dxt5.data(),
                     blocksAcross * kDxt5BlockBytes);
  std::vector<std::uint8_t> blocks(dxt5.size() / 2);
  for (std::size_t block = 0; block < blocks.size() / kBlockBytes; ++block)
    ToFourColourDxt1(&dxt5[block * kDxt5BlockBytes + kDxt5BlockBytes / 2], &blocks[block * kBlockBytes]);

  return WriteDds(path, width, height, FourCc("DXT1"), blocks);
}

bool WriteDxt5Dds(cairo_surface_t* surface, const std::filesystem::path& path) {
  const auto [width, height, stride, data] = PixelsOf(surface);
  if (!data || width <= 0 || height <= 0) return false;
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) pixels.push_back(StraightArgb(row[x]));
  }
  const int blocksAcross = (width + 3) / 4;
  std::vector<std::uint8_t> blocks(static_cast<std::size_t>(blocksAcross) * kDxt5BlockBytes *
                                   static_cast<std::size_t>((height + 3) / 4));
  render::EncodeDxt5(reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height, width * 4, blocks.data(),
                     blocksAcross * kDxt5BlockBytes);
  return WriteDds(path, width, height, FourCc("DXT5"), blocks);
}

}  // namespace art
