#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace testing_support {

// Where the data of a PNG's first image data chunk lies, and its length.
inline std::pair<std::size_t, std::size_t> PngImageData(const std::string& png) {
  const auto number = [&](std::size_t at) {
    std::size_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(png[at + i]);
    return value;
  };
  for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + number(at))
    if (png.compare(at + 4, 4, "IDAT") == 0) return {at + 8, number(at)};
  ADD_FAILURE() << "a PNG without image data";
  return {png.size(), 0};
}

// Its header whole, its image data failing the checksum halfway: found only
// once its pixels are read.
inline std::string PngFailingItsChecksum(std::string png) {
  const auto [at, length] = PngImageData(png);
  if (length > 0) png[at + length / 2] = static_cast<char>(png[at + length / 2] ^ 0x5A);
  return png;
}

// Its header whole, the file ending halfway through its image data.
inline std::string PngCutInItsImageData(std::string png) {
  const auto [at, length] = PngImageData(png);
  png.resize(at + length / 2);
  return png;
}

// The CRC-32 of PNG chunks.
inline std::uint32_t PngCrc(const std::string& bytes, std::size_t at, std::size_t length) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = at; i < at + length; ++i) {
    crc ^= static_cast<std::uint8_t>(bytes[i]);
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1u ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// Eight bytes of its compressed image data changed and the chunk's checksum
// made to fit them: only the decompression finds the damage.
inline std::string PngDamagedBehindItsChecksum(std::string png) {
  const auto [at, length] = PngImageData(png);
  if (length < 16) return png;
  for (std::size_t i = 0; i < 8; ++i) png[at + length / 2 + i] = static_cast<char>(png[at + length / 2 + i] ^ 0xA5);
  // The chunk's type and data, then its checksum, big-endian.
  const std::uint32_t crc = PngCrc(png, at - 4, length + 4);
  for (std::size_t i = 0; i < 4; ++i) png[at + length + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

// The file cut to the share of its bytes.
inline std::string FirstShareOf(std::string bytes, double share) {
  bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * share));
  return bytes;
}

}  // namespace testing_support
