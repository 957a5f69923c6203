#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "Psd/PsdChannelData.h"
#include "Psd/PsdLayerPlan.h"

namespace psd {

// One stored channel unpacked a few rows at a time, to the same bytes as
// DecodePsdPlane gives its whole plane, so that a layer needs no more than a
// band of each channel at once.
class PsdChannelRows {
 public:
  // The channel's data must outlive its rows.
  PsdChannelRows(const PsdStoredChannel& channel, const PsdPlaneShape& shape, int depth);

  // Unpacks the next rows into rows, whole rows of the shape, zero-filled by
  // the caller. kPsdOk or kPsdInflateFailed.
  int Next(std::span<std::uint8_t> rows);

 private:
  std::uint16_t compression_;
  PsdCursor data_;
  PsdCursor rowCounts_;
  std::uint64_t rowBytes_;
  std::uint64_t rowSamples_;
  int depth_;
  std::unique_ptr<PsdInflater> inflater_;
};

}  // namespace psd
