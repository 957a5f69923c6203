#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Psd/PsdChannelRows.h"
#include "Psd/PsdDocument.h"
#include "Psd/PsdLayerPlan.h"

namespace psd {

// A layer's image decoded a band of rows at a time, top row first, into
// 0xAARRGGBB words: no more than a row of each channel lies unpacked at once,
// so that a large layer reaches its texture without its planes or its pixels
// held whole beside it.
class PsdLayerRows {
 public:
  // From the layer's plan, whose channel data must outlive the rows.
  PsdLayerRows(const PsdDocument& document, const PsdLayerEntry& entry, const PsdLayerPlan& plan);

  // The layer of a document loaded with PsdKeep::kLayerRecords, found again
  // in the bytes it was loaded from, which must outlive the rows. A layer
  // without an image gives none.
  static std::unique_ptr<PsdLayerRows> Open(const PsdDocument& document, const PsdLayerEntry& entry,
                                            std::span<const std::uint8_t> bytes);

  // Fills pixels, whole rows of the layer's width, with the next rows (fewer
  // at the end, the rest left as it was). kPsdOk, or the channel's error: a
  // layer found damaged midway gives nothing more.
  int Read(std::span<std::uint32_t> pixels);
  std::int64_t RowsLeft() const { return rowsLeft_; }

 private:
  int ReadRow(std::span<std::uint32_t> pixels);

  const PsdDocument& document_;
  std::int64_t width_;
  std::int64_t rowsLeft_;
  std::array<std::unique_ptr<PsdChannelRows>, 5> channels_;  // transparency, then the colours
  std::array<std::vector<std::uint8_t>, 5> rows_;
};

}  // namespace psd
