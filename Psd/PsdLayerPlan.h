#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "Psd/PsdCursor.h"
#include "Psd/PsdDocument.h"

namespace psd {

constexpr std::int16_t kPsdUserMaskId = -2;
constexpr std::int16_t kPsdTransparencyId = -1;
constexpr std::int16_t kPsdLastColorId = 3;

constexpr std::size_t PsdPlaneSlot(std::int16_t id) { return static_cast<std::size_t>(id - kPsdUserMaskId); }

// One channel as stored: its compression and the data after the code.
struct PsdStoredChannel {
  std::uint16_t compression = 0;
  PsdCursor data;
};

// Only the last channel of each id is decoded: it would replace an earlier
// one whole, and a file could otherwise make every channel it lists repeat
// the work of one plane.
struct PsdChannelLayout {
  std::array<std::optional<PsdStoredChannel>, 6> lastById;
  std::uint64_t storedBytes = 0;
  bool unknownCompression = false;
};

struct PsdPlaneShape {
  std::uint64_t width = 0;
  std::uint64_t rows = 0;
  std::uint64_t rowBytes = 0;
  std::uint64_t Bytes() const { return rows * rowBytes; }
};

// What a layer decodes: its image when one of its colour or transparency
// channels holds enough data to fill it, its user mask when the mask's own
// channel does (a mask it cannot fill is left out).
struct PsdLayerPlan {
  PsdChannelLayout layout;
  PsdPlaneShape image;
  PsdPlaneShape mask;
  bool decodesImage = false;
  bool decodesMask = false;

  std::uint64_t DecodedBytes() const;
};

// Lays out the channel data at the cursor and refuses what no decoding could
// fill: kPsdShortData, kPsdBadCompression or kPsdOk.
int PlanPsdLayer(const PsdCursor& cursor, const PsdDocument& document, const PsdLayerEntry& entry, PsdLayerPlan& plan);

}  // namespace psd
