#include "Psd/PsdLayerRows.h"

#include <algorithm>

#include "Psd/PsdError.h"
#include "Psd/PsdSections.h"

namespace psd {

PsdLayerRows::PsdLayerRows(const PsdDocument& document, const PsdLayerEntry& entry, const PsdLayerPlan& plan)
    : document_(document), width_(entry.width), rowsLeft_(plan.decodesImage ? entry.height : 0) {
  if (!plan.decodesImage) {
    return;
  }
  for (std::int16_t id = kPsdTransparencyId; id <= kPsdLastColorId; ++id) {
    const std::optional<PsdStoredChannel>& stored = plan.layout.lastById[PsdPlaneSlot(id)];
    if (stored) {
      const std::size_t slot = PsdPlaneSlot(id) - 1;
      channels_[slot] = std::make_unique<PsdChannelRows>(*stored, plan.image, document.depth);
      rows_[slot].resize(plan.image.rowBytes);
    }
  }
}

std::unique_ptr<PsdLayerRows> PsdLayerRows::Open(const PsdDocument& document, const PsdLayerEntry& entry,
                                                 std::span<const std::uint8_t> bytes) {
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

int PsdLayerRows::ReadRow(std::span<std::uint32_t> pixels) {
  for (std::size_t slot = 0; slot < channels_.size(); ++slot) {
    if (!channels_[slot]) {
      continue;
    }
    std::fill(rows_[slot].begin(), rows_[slot].end(), std::uint8_t{0});
    const int result = channels_[slot]->Next(rows_[slot]);
    if (result != kPsdOk) {
      return result;
    }
  }
  const auto row = [this](std::size_t slot) { return channels_[slot] ? rows_[slot].data() : nullptr; };
  PsdPlanes planes;
  planes.width = width_;
  planes.height = 1;
  planes.depth = document_.depth;
  planes.alpha = row(0);
  for (std::size_t color = 0; color < 4; ++color) {
    planes.color[color] = row(color + 1);
  }
  // Multichannel layers keep their fourth ink in the transparency channel.
  if (document_.colorMode == 7) {
    planes.color[3] = planes.alpha;
    planes.alpha = nullptr;
  }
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
  const std::int64_t rows = std::min<std::int64_t>(rowsLeft_, static_cast<std::int64_t>(pixels.size() / width));
  for (std::int64_t row = 0; row < rows; ++row) {
    const int result = ReadRow(pixels.subspan(static_cast<std::size_t>(row) * width, width));
    if (result != kPsdOk) {
      rowsLeft_ = 0;
      return result;
    }
    --rowsLeft_;
  }
  return kPsdOk;
}

}  // namespace psd
