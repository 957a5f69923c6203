#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Core/Render/ImageData.h"

namespace testing_support {

// Lays each band a decoder hands over into one whole level, pitch bytes a
// row, as a texture would hold it, so that a test can look at every pixel.
// The level must hold every row the decoder hands over.
inline render::LevelRows CopyRowsInto(std::uint8_t* level, int levelPitch) {
  return [level, levelPitch](int first, int count, const std::uint8_t* rows, int pitch) {
    for (int row = 0; row < count; ++row) {
      std::memcpy(level + static_cast<std::ptrdiff_t>(first + row) * levelPitch,
                  rows + static_cast<std::ptrdiff_t>(row) * pitch,
                  static_cast<std::size_t>(std::min(pitch, levelPitch)));
    }
    return true;
  };
}

}  // namespace testing_support
