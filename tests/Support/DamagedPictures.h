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

}  // namespace testing_support
