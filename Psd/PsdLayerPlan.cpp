/*
 * Decides, before any decoding, what a layer's channel data can yield. LayOutChannels walks the
 * channel table against the bytes at the cursor, keeps the last stored channel of each plane id
 * and sums the bytes that every channel occupies. PlanPsdLayer then checks the compression and
 * whether the kept data could fill the image or the mask, and DecodedBytes prices the result. The
 * same plan is built both to charge a layer and to decode it, so both passes agree on what is
 * decoded.
 */
#include "Psd/PsdLayerPlan.h"

#include <algorithm>

#include "Psd/PsdChannelData.h"
#include "Psd/PsdError.h"

namespace psd {

namespace {

bool HasArea(std::int32_t width, std::int32_t height) { return width > 0 && height > 0; }

bool IsPlaneId(std::int16_t id) { return id >= kPsdUserMaskId && id <= kPsdLastColorId; }

int LayOutChannels(PsdCursor cursor, const PsdLayerEntry& entry, PsdChannelLayout& layout) {
  for (const PsdChannelInfo& channel : entry.channels) {
    // A channel is its compression code and its data, even when it claims less.
    const std::uint64_t length = std::max<std::uint64_t>(static_cast<std::uint32_t>(channel.storedLength), 2);
    if (length > cursor.Remaining()) {
      return kPsdShortData;
    }
    PsdCursor stored = cursor.Slice(length);
    const std::uint16_t compression = stored.U16();
    // Flagged rather than returned, so storedBytes still covers every channel and the caller can
    // skip a layer that then decodes nothing.
    layout.unknownCompression = layout.unknownCompression || compression > kPsdZipPredicted;
    // Ids -2 to 3 land in slots 0 to 5; other ids are counted in storedBytes only.
    if (IsPlaneId(channel.id)) {
      layout.lastById[PsdPlaneSlot(channel.id)] = PsdStoredChannel{compression, stored};
    }
    layout.storedBytes += length;
  }
  return kPsdOk;
}

PsdPlaneShape ShapeOf(std::int32_t width, std::int32_t height, int depth) {
  const std::uint64_t samples = static_cast<std::uint64_t>(width);
  return {samples, static_cast<std::uint64_t>(height), PsdRowBytes(samples, depth)};
}

bool CanFill(const PsdStoredChannel& channel, const PsdPlaneShape& shape) {
  // Compares the most bytes the stored data could unpack to over these rows with the bytes the
  // plane needs; data that cannot reach that size is never decoded.
  return PsdMaxUnpackedBytes(channel.compression, channel.data.Remaining(), shape.rows) >= shape.Bytes();
}

}  // namespace

std::uint64_t PsdLayerPlan::DecodedBytes() const {
  std::uint64_t bytes = 0;
  if (decodesImage) {
    // Slot 0 is the user mask, so only transparency and colour planes are counted here.
    const auto imagePlanes = std::count_if(layout.lastById.begin() + 1, layout.lastById.end(),
                                           [](const auto& channel) { return channel.has_value(); });
    // For example, three kept planes of 1000 bytes over a 100 by 10 image give 3 × 1000 + 1000 × 4
    // = 7000 bytes; the last term is for the 32-bit output pixels.
    bytes += static_cast<std::uint64_t>(imagePlanes) * image.Bytes() + image.width * image.rows * sizeof(std::uint32_t);
  }
  if (decodesMask) {
    // The unpacked mask plane plus one byte per pixel of entry.maskPlane.
    bytes += mask.Bytes() + mask.width * mask.rows;
  }
  return bytes;
}

int PlanPsdLayer(const PsdCursor& cursor, const PsdDocument& document, const PsdLayerEntry& entry, PsdLayerPlan& plan) {
  const int result = LayOutChannels(cursor, entry, plan.layout);
  if (result != kPsdOk) {
    return result;
  }
  const std::optional<PsdStoredChannel>& maskChannel = plan.layout.lastById[PsdPlaneSlot(kPsdUserMaskId)];
  const bool hasImage = HasArea(entry.width, entry.height);
  // At depth 1 no mask is decoded, whatever its rectangle.
  const bool hasMask = document.depth != 1 && HasArea(entry.maskWidth, entry.maskHeight) && maskChannel;
  if (!hasImage && !hasMask) {
    return kPsdOk;
  }
  // Checked only once something would decode, so a layer with no area and an unknown code still
  // loads.
  if (plan.layout.unknownCompression) {
    return kPsdBadCompression;
  }
  if (hasImage) {
    plan.image = ShapeOf(entry.width, entry.height, document.depth);
    plan.decodesImage = std::any_of(plan.layout.lastById.begin() + 1, plan.layout.lastById.end(),
                                    [&plan](const auto& channel) { return channel && CanFill(*channel, plan.image); });
    // A layer with area but no fillable image channel fails the load, unlike the mask below, which
    // is just dropped.
    if (!plan.decodesImage) {
      return kPsdShortData;
    }
  }
  if (hasMask) {
    plan.mask = ShapeOf(entry.maskWidth, entry.maskHeight, document.depth);
    plan.decodesMask = CanFill(*maskChannel, plan.mask);
  }
  return kPsdOk;
}

}  // namespace psd
