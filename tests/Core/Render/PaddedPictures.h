#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Core/Base/LittleEndian.h"

// Hostile pictures that claim 16384 x 16384 pixels and carry enough bytes,
// padding mostly, for a header's claim to look honest: the fewest bytes such
// a picture could be coded in, at the best rate its format reaches.
namespace padded_pictures {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kSide = 16384;

inline void Append(Bytes& bytes, std::initializer_list<std::uint8_t> more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

inline void Append16Be(Bytes& bytes, std::uint32_t value) {
  Append(bytes, {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

inline void Append32Be(Bytes& bytes, std::uint32_t value) {
  Append16Be(bytes, value >> 16);
  Append16Be(bytes, value);
}

// A screen and one frame of the whole size, a comment of 99 KiB before the
// frame, and two bytes of codes.
inline Bytes GifWithAComment() {
  Bytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
  base::AppendU16(bytes, kSide);
  base::AppendU16(bytes, kSide);
  Append(bytes, {0, 0, 0, 0x21, 0xFE});
  for (int block = 0; block < 99 * 4; ++block) {
    bytes.push_back(255);
    bytes.insert(bytes.end(), 255, 'x');
  }
  Append(bytes, {0, 0x2C, 0, 0, 0, 0});
  base::AppendU16(bytes, kSide);
  base::AppendU16(bytes, kSide);
  Append(bytes, {0, 2, 2, 0x44, 0x01, 0, 0x3B});
  return bytes;
}

// The chunk's length, type, data and checksum, so that a decoder reads on.
inline void AppendPngChunk(Bytes& bytes, const char* type, const Bytes& data) {
  Append32Be(bytes, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = bytes.size();
  bytes.insert(bytes.end(), type, type + 4);
  bytes.insert(bytes.end(), data.begin(), data.end());
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t at = typeAt; at < bytes.size(); ++at) {
    crc ^= bytes[at];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  Append32Be(bytes, ~crc);
}

// Interlaced, a bit a pixel, a text chunk of 40,000 bytes.
inline Bytes InterlacedPngWithAText() {
  Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Append32Be(header, kSide);
  Append32Be(header, kSide);
  Append(header, {1, 0, 0, 0, 1});
  AppendPngChunk(bytes, "IHDR", header);
  Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
  text.resize(40000, 'x');
  AppendPngChunk(bytes, "tEXt", text);
  AppendPngChunk(bytes, "IDAT", {0x78, 0x9C, 0x63, 0, 0, 0, 1, 0, 1});
  AppendPngChunk(bytes, "IEND", {});
  return bytes;
}

// A frame of the given kind of one component, comments of 524 KiB after it,
// and a scan of a few bytes.
inline Bytes JpegWithComments(std::uint8_t frameMarker) {
  Bytes bytes = {0xFF, 0xD8, 0xFF, frameMarker, 0, 11, 8};
  Append16Be(bytes, kSide);
  Append16Be(bytes, kSide);
  Append(bytes, {1, 1, 0x11, 0});
  for (std::size_t left = 524 * 1024; left > 0;) {
    const std::size_t length = std::min<std::size_t>(left, 65533);
    Append(bytes, {0xFF, 0xFE});
    Append16Be(bytes, static_cast<std::uint32_t>(length + 2));
    bytes.insert(bytes.end(), length, 'p');
    left -= length;
  }
  Append(bytes, {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0});
  bytes.insert(bytes.end(), 16, 0);
  Append(bytes, {0xFF, 0xD9});
  return bytes;
}

inline Bytes ProgressiveJpeg() { return JpegWithComments(0xC2); }
inline Bytes ArithmeticJpeg() { return JpegWithComments(0xC9); }

// Every row runs of 255 pixels of colour 0, the last shorter, then its end.
inline Bytes Rle8Bmp() {
  Bytes row;
  for (std::uint32_t left = kSide; left > 0; left -= std::min<std::uint32_t>(left, 255))
    Append(row, {static_cast<std::uint8_t>(std::min<std::uint32_t>(left, 255)), 0});
  Append(row, {0, 0});
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(row.size()) * kSide + 2;
  constexpr std::uint32_t kDataAt = 14 + 40 + 8;
  Bytes bytes = {'B', 'M'};
  base::AppendU32(bytes, kDataAt + dataBytes);
  base::AppendU32(bytes, 0);
  base::AppendU32(bytes, kDataAt);
  base::AppendU32(bytes, 40);
  base::AppendU32(bytes, kSide);
  base::AppendU32(bytes, kSide);
  base::AppendU16(bytes, 1);
  base::AppendU16(bytes, 8);
  base::AppendU32(bytes, 1);
  base::AppendU32(bytes, dataBytes);
  base::AppendU32(bytes, 0);
  base::AppendU32(bytes, 0);
  base::AppendU32(bytes, 2);
  base::AppendU32(bytes, 0);
  bytes.resize(kDataAt, 0);
  bytes.reserve(kDataAt + dataBytes);
  for (std::uint32_t y = 0; y < kSide; ++y) bytes.insert(bytes.end(), row.begin(), row.end());
  Append(bytes, {0, 1});
  return bytes;
}

}  // namespace padded_pictures
