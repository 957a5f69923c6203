/*
 * Decodes the records of PSD adjustment layers from a block cursor into a layer entry.
 * ReadPsdAdjustment is the entry point: curves are read apart, and every other key goes through
 * ReadRecord. For each known key, AddAdjustment sets the entry's layer kind and adds the typed
 * item before the record's own reader fills it. A reader returns a kPsd error code when a version,
 * signature or length check fails, and the item stays added but partly filled. The entry's
 * adjustment flag is set only once the record was read without such an error.
 */
#include <algorithm>
#include <bit>

#include "Psd/PsdColor.h"
#include "Psd/PsdError.h"
#include "Psd/PsdItemReaders.h"

namespace psd {

namespace {

// Any nonzero byte counts as set.
bool ReadFlag(PsdCursor& block) { return block.U8() != 0; }

// Each set is five 16-bit fields, ten bytes, which is kSetSize below; gamma is stored times 100,
// so 100 reads as 1.0 and 250 as 2.5.
void ReadLevelSet(PsdCursor& block, PsdLevelSet& set) {
  set.inputFloor = block.I16();
  set.inputCeiling = block.I16();
  set.outputFloor = block.I16();
  set.outputCeiling = block.I16();
  set.gamma = static_cast<float>(block.I16()) / 100.0f;
}

// The part after the 29 sets that newer writers add, and the length check.
int ReadLevels(PsdCursor& block, PsdLevels& levels) {
  // Only version 2 is accepted; each entry of levels.sets is then read in order.
  if (block.I16() != 2) {
    return kPsdBadLevelsVersion;
  }
  for (PsdLevelSet& set : levels.sets) {
    ReadLevelSet(block, set);
  }
  const std::uint64_t length = block.Size();
  // The extended part is read only when at least five bytes are left; testing length >= 4 first
  // keeps length - 4 from wrapping on a tiny block.
  if (length >= 4 && block.Position() < length - 4) {
    if (block.Key() != PsdKey("Lvls")) {
      return kPsdBadLevelsSignature;
    }
    if (block.I16() != 3) {
      return kPsdBadExtraLevelsVersion;
    }
    constexpr std::int32_t kStoredSets = 29;
    constexpr std::uint64_t kSetSize = 10;
    // The stored count includes the 29 base sets, so a count of 30 means one extra set.
    const std::int32_t extra = std::int32_t{block.U16()} - kStoredSets;
    // Each extra set needs 10 bytes: a count of 33 needs 40 bytes left, and a shorter block is
    // refused before any extra set is read.
    if (extra > 0 && extra * kSetSize > block.Remaining()) {
      return kPsdBadLevelsLength;
    }
    ReadPsdElements(block, extra, levels.extraSets, ReadLevelSet);
  }
  // Whichever parts were read, the cursor must end exactly at the block's end; any other position
  // makes the levels bad.
  return block.Position() == length ? kPsdOk : kPsdBadLevelsLength;
}

// pointCount keeps the stored count even past kPsdCurvePoints. Every point is still consumed,
// output before input, so the next curve starts in the right place, but only the first
// kPsdCurvePoints are kept. The loop stops early when the block runs out.
void ReadCurvePoints(PsdCursor& block, PsdCurve& curve) {
  curve.pointCount = block.U16();
  for (int point = 0; point < curve.pointCount && block.Remaining() > 0; ++point) {
    const std::int16_t output = block.I16();
    const std::int16_t input = block.I16();
    if (point < kPsdCurvePoints) {
      curve.output[point] = output;
      curve.input[point] = input;
    }
  }
}

// The second part repeats the curves; any disagreement makes the block no
// adjustment.
bool ExtraCurvesAgree(PsdCursor& block, PsdCurves& curves) {
  // The repeated part must list as many curves as the bitmask gave.
  if (block.U32() != curves.curves.size()) {
    return false;
  }
  for (PsdCurve& curve : curves.curves) {
    // The channel numbers stored here replace the ones taken from the bitmask bits.
    curve.channel = block.I16();
    if (block.U16() != curve.pointCount) {
      return false;
    }
    for (int point = 0; point < curve.pointCount && block.Remaining() > 0; ++point) {
      const std::int16_t output = block.I16();
      const std::int16_t input = block.I16();
      // Only points that were kept are compared; points past kPsdCurvePoints are read and passed
      // over.
      if (point < kPsdCurvePoints && (output != curve.output[point] || input != curve.input[point])) {
        return false;
      }
    }
  }
  return true;
}

// Unlike the other readers, this one sets the adjustment flag itself, because a disagreeing second
// part returns kPsdOk yet must leave the entry unflagged.
int ReadCurves(PsdCursor& block, PsdCurves& curves, std::uint8_t& adjustment) {
  block.Skip(1);
  const std::int16_t version = block.I16();
  // Versions 1 and 4 are accepted.
  if (version != 1 && version != 4) {
    return kPsdBadCurvesVersion;
  }
  // Each set bit of the mask is one stored curve, taken in order from bit 0: mask 0x7 gives three
  // curves, for channels 0, 1 and 2.
  const std::uint32_t present = block.U32();
  curves.curves.resize(static_cast<std::size_t>(std::popcount(present)));
  std::size_t index = 0;
  for (int bit = 0; bit < 32; ++bit) {
    if (present & (1u << bit)) {
      PsdCurve& curve = curves.curves[index++];
      curve.channel = static_cast<std::int16_t>(bit);
      ReadCurvePoints(block, curve);
    }
  }
  const std::uint64_t length = block.Size();
  // As in the levels, a second part follows only when at least five bytes are left.
  if (length >= 4 && block.Position() < length - 4) {
    if (block.Key() != PsdKey("Crv ")) {
      return kPsdBadCurvesSignature;
    }
    if (block.I16() != 4) {
      return kPsdBadExtraCurvesVersion;
    }
    // On disagreement the curves stay added to the entry, but adjustment keeps its previous value.
    if (!ExtraCurvesAgree(block, curves)) {
      return kPsdOk;
    }
  }
  adjustment = 1;
  return kPsdOk;
}

void ReadBrightnessContrast(PsdCursor& block, PsdBrightnessContrast& record) {
  record.brightness = block.I16();
  record.contrast = block.I16();
  record.mean = block.I16();
  record.labOnly = block.U8();
}

// Three tonal ranges each hold three signed shifts.
void ReadColorBalance(PsdCursor& block, PsdColorBalance& record) {
  for (int range = 0; range < 3; ++range) {
    record.cyanRed[range] = block.I16();
    record.magentaGreen[range] = block.I16();
    record.yellowBlue[range] = block.I16();
  }
  // The 16-bit flag is narrowed, so only its low byte survives.
  record.preserveLuminosity = static_cast<std::uint8_t>(block.U16());
}

// Only version 2 is accepted. After the colorize byte and a pad byte come the colorize triplet and
// the master triplet, then, for each of six ranges, its range values followed by its settings, as
// many 16-bit values as each array holds.
int ReadHueSaturation(PsdCursor& block, PsdHueSaturation& record) {
  if (block.I16() != 2) {
    return kPsdBadHueSaturationVersion;
  }
  record.colorize = block.U8();
  block.Skip(1);
  record.colorizeHue = block.I16();
  record.colorizeSaturation = block.I16();
  record.colorizeLightness = block.I16();
  record.masterHue = block.I16();
  record.masterSaturation = block.I16();
  record.masterLightness = block.I16();
  for (int range = 0; range < 6; ++range) {
    for (std::int16_t& value : record.ranges[range]) {
      value = block.I16();
    }
    for (std::int16_t& value : record.settings[range]) {
      value = block.I16();
    }
  }
  return kPsdOk;
}

// Only version 1 is accepted. The method comes first, then ten plates of four signed 16-bit ink
// amounts each.
int ReadSelectiveColor(PsdCursor& block, PsdSelectiveColor& record) {
  if (block.I16() != 1) {
    return kPsdBadSelectiveColorVersion;
  }
  record.method = block.I16();
  for (int plate = 0; plate < 10; ++plate) {
    record.cyan[plate] = block.I16();
    record.magenta[plate] = block.I16();
    record.yellow[plate] = block.I16();
    record.black[plate] = block.I16();
  }
  return kPsdOk;
}

int ReadChannelMixer(PsdCursor& block, PsdChannelMixer& record) {
  if (block.I16() != 1) {
    return kPsdBadChannelMixerVersion;
  }
  // Only the low byte of the 16-bit monochrome flag is kept.
  record.monochrome = static_cast<std::uint8_t>(block.U16());
  // Values are stored output by output, with one value per row for each of the four outputs, so
  // the outer loop runs over the column index.
  for (int output = 0; output < 4; ++output) {
    for (auto& row : record.rows) {
      row[output] = block.I16();
    }
  }
  return kPsdOk;
}

// The signed high byte of each 16-bit component, converted in the model.
std::uint32_t ReadGradientMapColor(PsdCursor& block, int model) {
  int components[4];
  for (int& component : components) {
    // An arithmetic shift keeps the sign: 0x7F00 gives 127 and -256 gives -1.
    component = block.I16() >> 8;
  }
  std::uint32_t color = 0;
  // The status is ignored, so an unknown model leaves the value ConvertPsdColor writes for it,
  // 0x00FFFFFF.
  ConvertPsdColor(&color, model, components[0], components[1], components[2], components[3]);
  return color;
}

// The color is read through ReadPsdColor, then two bytes are skipped; stopType is set to 2 for
// every color stop.
void ReadGradientMapColorStop(PsdCursor& block, PsdGradientMapColorStop& stop) {
  stop.location = block.I32();
  stop.midpoint = block.I32();
  stop.color = ReadPsdColor(block);
  block.Skip(2);
  stop.stopType = 2;
}

void ReadGradientMapTransparencyStop(PsdCursor& block, PsdTransparencyStop& stop) {
  stop.location = block.I32();
  stop.midpoint = block.I32();
  stop.opacity = block.I16();
}

int ReadGradientMap(PsdCursor& block, PsdGradientMap& record) {
  if (block.I16() != 1) {
    return kPsdBadGradientMapVersion;
  }
  record.reversed = ReadFlag(block);
  record.dithered = ReadFlag(block);
  // The name length is capped at half the bytes left, so a huge stored count cannot allocate more
  // UTF-16 units than the block could hold.
  const std::uint64_t units = std::min<std::uint64_t>(block.U32(), block.Remaining() / 2);
  record.name.assign(units, u'\0');
  for (char16_t& unit : record.name) {
    unit = block.U16();
  }
  // Each stop count is read immediately before its own stops: color stops first, then transparency
  // stops.
  ReadPsdElements(block, block.I16(), record.colorStops, ReadGradientMapColorStop);
  ReadPsdElements(block, block.I16(), record.transparencyStops, ReadGradientMapTransparencyStop);
  record.expansionCount = block.I16();
  // The expansion fields are read only for a positive count, and their tail only when the stated
  // length is at least 32.
  if (record.expansionCount > 0) {
    record.interpolation = block.I16();
    record.length = block.I16();
    if (record.length >= 32) {
      record.mode = block.I16();
      record.randomSeed = block.I32();
      record.showTransparency = block.I16();
      record.useVectorColor = block.I16();
      record.roughness = block.I32();
      // One model serves both the minimum and the maximum color.
      const int model = block.I16();
      record.minimumColor = ReadGradientMapColor(block, model);
      record.maximumColor = ReadGradientMapColor(block, model);
    }
  }
  // Two trailing bytes are skipped whichever parts were read.
  block.Skip(2);
  return kPsdOk;
}

int ReadPhotoFilter(PsdCursor& block, PsdPhotoFilter& record) {
  if (block.I16() != 3) {
    return kPsdBadPhotoFilterVersion;
  }
  // The coordinates are stored in 32 bits and shifted right by 8, keeping the sign; density is
  // kept whole.
  record.x = block.I32() >> 8;
  record.y = block.I32() >> 8;
  record.z = block.I32() >> 8;
  record.density = block.I32();
  record.preserveLuminosity = ReadFlag(block);
  block.Skip(1);
  return kPsdOk;
}

// The layer kind is set before the item is added, so the entry carries the kind even when its
// reader later fails.
template <class Record>
Record& AddAdjustment(PsdLayerEntry& entry, PsdItemKind item, PsdLayerKind layer) {
  entry.kind = layer;
  return AddPsdItem<Record>(entry, item);
}

// Reads the record of an adjustment whose reading cannot fail.
template <class Record>
int ReadPlain(PsdCursor& block, PsdLayerEntry& entry, PsdItemKind item, PsdLayerKind layer,
              void (*read)(PsdCursor&, Record&)) {
  read(block, AddAdjustment<Record>(entry, item, layer));
  return kPsdOk;
}

// Passes the reader's status through, so a version error reaches ReadPsdAdjustment and leaves the
// entry unflagged.
template <class Record>
int ReadChecked(PsdCursor& block, PsdLayerEntry& entry, PsdItemKind item, PsdLayerKind layer,
                int (*read)(PsdCursor&, Record&)) {
  return read(block, AddAdjustment<Record>(entry, item, layer));
}

// Dispatches on the four-character key. Threshold and posterize read one 16-bit value and skip two
// bytes, and invert carries no data.
int ReadRecord(std::uint32_t key, PsdCursor& block, PsdLayerEntry& entry) {
  switch (key) {
    case PsdKey("levl"): return ReadChecked(block, entry, kPsdLevelsItem, kPsdLevels, ReadLevels);
    case PsdKey("brit"):
      return ReadPlain(block, entry, kPsdBrightnessContrastItem, kPsdBrightnessContrast, ReadBrightnessContrast);
    case PsdKey("blnc"): return ReadPlain(block, entry, kPsdColorBalanceItem, kPsdColorBalance, ReadColorBalance);
    case PsdKey("hue2"): return ReadChecked(block, entry, kPsdHueSaturationItem, kPsdHueSaturation, ReadHueSaturation);
    case PsdKey("selc"):
      return ReadChecked(block, entry, kPsdSelectiveColorItem, kPsdSelectiveColor, ReadSelectiveColor);
    case PsdKey("thrs"):
      AddAdjustment<PsdThreshold>(entry, kPsdThresholdItem, kPsdThreshold).level = block.I16();
      block.Skip(2);
      return kPsdOk;
    case PsdKey("nvrt"): AddAdjustment<std::monostate>(entry, kPsdInvertItem, kPsdInvert); return kPsdOk;
    case PsdKey("post"):
      AddAdjustment<PsdPosterize>(entry, kPsdPosterizeItem, kPsdPosterize).levels = block.I16();
      block.Skip(2);
      return kPsdOk;
    case PsdKey("mixr"): return ReadChecked(block, entry, kPsdChannelMixerItem, kPsdChannelMixer, ReadChannelMixer);
    case PsdKey("grdm"): return ReadChecked(block, entry, kPsdGradientMapItem, kPsdGradientMap, ReadGradientMap);
    case PsdKey("phfl"): return ReadChecked(block, entry, kPsdPhotoFilterItem, kPsdPhotoFilter, ReadPhotoFilter);
    default: return kPsdOk;
  }
}

}  // namespace

// Curves get entry.adjustment so that ReadCurves can decide the flag itself. For every other key
// the flag is set only when ReadRecord returns kPsdOk.
int ReadPsdAdjustment(std::uint32_t key, PsdCursor& block, PsdLayerEntry& entry) {
  if (key == PsdKey("curv")) {
    return ReadCurves(block, AddAdjustment<PsdCurves>(entry, kPsdCurvesItem, kPsdCurves), entry.adjustment);
  }
  const int result = ReadRecord(key, block, entry);
  if (result == kPsdOk) {
    entry.adjustment = 1;
  }
  return result;
}

}  // namespace psd
