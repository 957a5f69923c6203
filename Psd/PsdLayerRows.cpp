/*
 * Decodes a planned layer image into pixels a band of rows at a time. The constructor opens a
 * PsdChannelRows decoder and a band buffer for each kept transparency or colour channel. Read cuts
 * the caller's span into bands of at most kBandRows rows, and ReadBand pulls the next rows from
 * every decoder and converts them with ConvertPsdPlanes. Open rebuilds the plan from
 * channelDataOffset, so a document kept as records can decode a layer later.
 */
#include "Psd/PsdLayerRows.h"

#include <algorithm>

#include "Psd/PsdError.h"
#include "Psd/PsdSections.h"

namespace psd {

PsdLayerRows::PsdLayerRows(const PsdDocument& document, const PsdLayerEntry& entry, const PsdLayerPlan& plan)
    : document_(document),
      width_(entry.width),
      rowsLeft_(plan.decodesImage ? entry.height : 0),
      rowBytes_(plan.image.rowBytes) {
  if (!plan.decodesImage) {
    return;
  }
  for (std::int16_t id = kPsdTransparencyId; id <= kPsdLastColorId; ++id) {
    const std::optional<PsdStoredChannel>& stored = plan.layout.lastById[PsdPlaneSlot(id)];
    if (stored) {
      // channels_ has no mask slot, so plane slots 1 to 5 map to 0 to 4: id -1 goes to 0 and id 3
      // goes to 4.
      const std::size_t slot = PsdPlaneSlot(id) - 1;
      channels_[slot] = std::make_unique<PsdChannelRows>(*stored, plan.image, document.depth);
      // Sized for the first band, which is never smaller than later ones: a 10-row layer gets 10
      // rows and a taller one 16.
      bands_[slot].resize(plan.image.rowBytes * static_cast<std::uint64_t>(std::min(kBandRows, rowsLeft_)));
    }
  }
}

std::unique_ptr<PsdLayerRows> PsdLayerRows::Open(const PsdDocument& document, const PsdLayerEntry& entry,
                                                 std::span<const std::uint8_t> bytes) {
  // Checked before Skip, so an offset beyond these bytes gives no rows instead of placing the
  // cursor past the end.
  if (entry.channelDataOffset > bytes.size()) {
    return nullptr;
  }
  PsdCursor cursor(bytes.data(), bytes.size());
  cursor.Skip(entry.channelDataOffset);
  PsdLayerPlan plan;
  if (PlanPsdLayer(cursor, document, entry, plan) != kPsdOk || !plan.decodesImage) {
    return nullptr;
  }
  return std::make_unique<PsdLayerRows>(document, entry, plan);
}

int PsdLayerRows::ReadBand(std::int64_t rows, std::span<std::uint32_t> pixels) {
  // The last band may be shorter, so only its rows of each buffer are used.
  const std::size_t bytes = rowBytes_ * static_cast<std::uint64_t>(rows);
  for (std::size_t slot = 0; slot < channels_.size(); ++slot) {
    if (!channels_[slot]) {
      continue;
    }
    const std::span<std::uint8_t> band(bands_[slot].data(), bytes);
    // Each band starts from zeros before its decoder writes to it.
    std::fill(band.begin(), band.end(), std::uint8_t{0});
    const int result = channels_[slot]->Next(band);
    if (result != kPsdOk) {
      return result;
    }
  }
  // A channel the layer does not store is handed on as a null plane.
  const auto band = [this](std::size_t slot) { return channels_[slot] ? bands_[slot].data() : nullptr; };
  PsdPlanes planes;
  planes.width = width_;
  planes.height = rows;
  planes.depth = document_.depth;
  planes.alpha = band(0);
  for (std::size_t color = 0; color < 4; ++color) {
    planes.color[color] = band(color + 1);
  }
  // Multichannel layers keep their fourth ink in the transparency channel.
  if (document_.colorMode == 7) {
    planes.color[3] = planes.alpha;
    planes.alpha = nullptr;
  }
  // The conversion writes into pixels that start at zero, whatever the span held before.
  std::fill(pixels.begin(), pixels.end(), 0u);
  ConvertPsdPlanes(document_.colorMode, planes, PsdDocumentIndexedColors(document_), pixels);
  return kPsdOk;
}

int PsdLayerRows::Read(std::span<std::uint32_t> pixels) {
  // A layer without rows left may have no width to count them by.
  if (rowsLeft_ == 0) {
    return kPsdOk;
  }
  const auto width = static_cast<std::size_t>(width_);
  // Only whole rows that fit are read, never more than remain: width 100 and 1050 pixels give 10
  // rows.
  std::int64_t rows = std::min<std::int64_t>(rowsLeft_, static_cast<std::int64_t>(pixels.size() / width));
  for (std::size_t at = 0; rows > 0;) {
    const std::int64_t band = std::min(rows, kBandRows);
    const std::size_t count = static_cast<std::size_t>(band) * width;
    const int result = ReadBand(band, pixels.subspan(at, count));
    if (result != kPsdOk) {
      rowsLeft_ = 0;
      return result;
    }
    at += count;
    rows -= band;
    rowsLeft_ -= band;
  }
  return kPsdOk;
}

}  // namespace psd
