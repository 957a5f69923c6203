/*
 * Decodes one layer's stored channels once PsdLayerPlan has checked them. ChargePsdLayerChannels
 * is the first pass, run for every layer. It plans the layer, moves the cursor past all of its
 * channel data and charges the document for the pixels and bytes that decoding would need.
 * ReadPsdLayerChannels is the second pass over the same bytes. It plans again, moves past the
 * data, then decodes the user mask into entry.maskPlane and the image into entry.pixels through
 * PsdLayerRows.
 */
#include <algorithm>
#include <cstddef>

#include "Psd/PsdChannelData.h"
#include "Psd/PsdError.h"
#include "Psd/PsdLayerPlan.h"
#include "Psd/PsdLayerRows.h"
#include "Psd/PsdSections.h"

namespace psd {

namespace {

int ReadMask(const PsdDocument& document, const PsdLayerPlan& plan, PsdLayerEntry& entry,
             std::vector<std::uint8_t>& plane) {
  const PsdStoredChannel& stored = *plan.layout.lastById[PsdPlaneSlot(kPsdUserMaskId)];
  const PsdPlaneShape& shape = plan.mask;
  plane.assign(shape.Bytes(), 0);
  const int decoded =
      DecodePsdPlane(stored.compression, stored.data, shape.rows, shape.rowBytes, shape.width, document.depth, plane);
  if (decoded != kPsdOk) {
    return decoded;
  }
  // Only the first byte of each 16-bit sample is kept, giving one byte per mask pixel; at other
  // depths each byte is taken as is.
  const std::size_t step = document.depth == 16 ? 2 : 1;
  entry.maskPlane.resize(static_cast<std::size_t>(entry.maskWidth) * entry.maskHeight);
  for (std::size_t i = 0; i < entry.maskPlane.size(); ++i) {
    entry.maskPlane[i] = plane[i * step];
  }
  return kPsdOk;
}

}  // namespace

int ChargePsdLayerChannels(PsdCursor& cursor, PsdDocument& document, const PsdLayerEntry& entry) {
  PsdLayerPlan plan;
  const int result = PlanPsdLayer(cursor, document, entry, plan);
  if (result != kPsdOk) {
    return result;
  }
  // The cursor moves by the full stored size of every listed channel, repeated ids included, so
  // the next layer's data starts where this one's ends.
  cursor.Skip(plan.layout.storedBytes);
  const std::uint64_t imagePixels = plan.decodesImage ? plan.image.width * plan.image.rows : 0;
  // The larger of the two pixel counts is charged, not their sum: a 100 by 50 image and a 200 by
  // 10 mask charge 5000 pixels.
  const std::uint64_t maskPixels = plan.decodesMask ? plan.mask.width * plan.mask.rows : 0;
  return ChargePsdImage(document, std::max(imagePixels, maskPixels), plan.DecodedBytes());
}

int ReadPsdLayerChannels(PsdCursor& cursor, const PsdDocument& document, PsdLayerEntry& entry,
                         std::vector<std::uint8_t>& maskPlane) {
  PsdLayerPlan plan;
  const int result = PlanPsdLayer(cursor, document, entry, plan);
  if (result != kPsdOk) {
    return result;
  }
  cursor.Skip(plan.layout.storedBytes);
  // A mask that the plan could not fill is left out without an error.
  if (plan.decodesMask) {
    const int mask = ReadMask(document, plan, entry, maskPlane);
    if (mask != kPsdOk) {
      return mask;
    }
  }
  if (!plan.decodesImage) {
    return kPsdOk;
  }
  entry.pixels.assign(static_cast<std::size_t>(entry.width) * entry.height, 0);
  return PsdLayerRows(document, entry, plan).Read(entry.pixels);
}

}  // namespace psd
