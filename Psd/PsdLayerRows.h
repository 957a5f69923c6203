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
// 0xAARRGGBB words: no more than a band of each channel lies unpacked at once,
// so that a large layer reaches its texture without its planes or its pixels
// held whole beside it.
class PsdLayerRows {
 public:
  // Few enough rows that a band of a screen-wide layer's channels stays in
  // the cache; enough that each channel's decoder is called seldom.
  static constexpr std::int64_t kBandRows = 16;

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
  int ReadBand(std::int64_t rows, std::span<std::uint32_t> pixels);

  const PsdDocument& document_;
  std::int64_t width_;
  std::int64_t rowsLeft_;
  std::array<std::unique_ptr<PsdChannelRows>, 5> channels_;  // transparency, then the colours
  std::uint64_t rowBytes_ = 0;
  std::array<std::vector<std::uint8_t>, 5> bands_;
};

}  // namespace psd
