/*
 * Sends a layer's tagged extra blocks to their readers: twelve adjustment keys, three fill keys,
 * the type tool, and legacy and descriptor effects. Unknown keys return kPsdOk without reading. A
 * known block is also left unread once the entry holds kPsdMaxLayerItems items or the caller's
 * itemsLeft budget reaches 0.
 */
#include "Psd/PsdError.h"
#include "Psd/PsdItemReaders.h"

namespace psd {

namespace {

bool IsAdjustment(std::uint32_t key) {
  switch (key) {
    // clang-format off
    case PsdKey("levl"): case PsdKey("curv"): case PsdKey("brit"): case PsdKey("blnc"):
    case PsdKey("hue2"): case PsdKey("selc"): case PsdKey("thrs"): case PsdKey("nvrt"):
    case PsdKey("post"): case PsdKey("mixr"): case PsdKey("grdm"): case PsdKey("phfl"):
      return true;
    default:
      return false;
  }
  // clang-format on
}

bool IsFill(std::uint32_t key) { return key == PsdKey("SoCo") || key == PsdKey("GdFl") || key == PsdKey("PtFl"); }

bool IsItemBlock(std::uint32_t key) {
  return IsAdjustment(key) || IsFill(key) || key == PsdKey("tySh") || key == PsdKey("lrFX") || key == PsdKey("lfx2");
}

}  // namespace

int ReadPsdItemBlock(std::uint32_t key, PsdCursor& block, PsdLayerEntry& entry, std::size_t& itemsLeft) {
  // Writers give a layer a handful of these; beyond the limits the records
  // would only cost memory.
  if (!IsItemBlock(key) || entry.items.size() >= kPsdMaxLayerItems || itemsLeft == 0) {
    // A skipped block is not an error, so the layer's other blocks are still read.
    return kPsdOk;
  }
  // The budget is spent before reading, so a block whose reader fails still uses one slot. The
  // decrement reaches the caller through the reference.
  --itemsLeft;
  if (IsAdjustment(key)) {
    return ReadPsdAdjustment(key, block, entry);
  }
  if (IsFill(key)) {
    return ReadPsdFill(key, block, entry);
  }
  switch (key) {
    case PsdKey("tySh"): return ReadPsdTypeTool(block, entry);
    case PsdKey("lrFX"): return ReadPsdLegacyEffects(block, entry);
    case PsdKey("lfx2"): return ReadPsdEffectsDescriptor(block, entry);
    default: return kPsdOk;
  }
}

}  // namespace psd
