/*
 * Parses one layer record: the bounds, the channel table, the blend key, and the opacity, clipping
 * and flag bytes, then the extra data. The extra data is cut off as its own slice and read in a
 * fixed order: mask, blending ranges, Pascal name and tagged blocks, each step starting where the
 * slice of the one before ended. Tagged blocks are dispatched by key. Keys that nothing here
 * handles go to ReadPsdItemBlock, which shares the itemsLeft budget across every record it is
 * given. A Unicode name, when present, replaces the Pascal one.
 */
#include <algorithm>
#include <limits>

#include "Psd/PsdColor.h"
#include "Psd/PsdDescriptorObjects.h"
#include "Psd/PsdError.h"
#include "Psd/PsdItemReaders.h"
#include "Psd/PsdSections.h"
#include "Psd/PsdText.h"

namespace psd {

namespace {

constexpr std::int32_t kBlendModeCount = 24;
// A key's position in this table is the stored blend mode; ReadPsdBlendKey gives 0, the first key,
// for any key not listed.
constexpr std::uint32_t kBlendKeys[kBlendModeCount] = {
    PsdKey("norm"), PsdKey("diss"), PsdKey("dark"), PsdKey("mul "), PsdKey("idiv"), PsdKey("lbrn"),
    PsdKey("lite"), PsdKey("scrn"), PsdKey("div "), PsdKey("lddg"), PsdKey("over"), PsdKey("sLit"),
    PsdKey("hLit"), PsdKey("vLit"), PsdKey("lLit"), PsdKey("pLit"), PsdKey("hMix"), PsdKey("diff"),
    PsdKey("smud"), PsdKey("hue "), PsdKey("sat "), PsdKey("colr"), PsdKey("lum "), PsdKey("pass")};

// right - left of two stored edges, never negative and never overflowing.
std::int32_t Extent(std::int32_t low, std::int32_t high) {
  // Computed in 64 bits: left 10 and right 4 give 0, and left INT32_MIN with right INT32_MAX gives
  // 4294967295, which is clamped to INT32_MAX.
  const std::int64_t extent = std::int64_t{high} - low;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(extent, 0, std::numeric_limits<std::int32_t>::max()));
}

void ReadMaskRectangle(PsdCursor& mask, PsdLayerEntry& entry) {
  entry.maskTop = mask.I32();
  entry.maskLeft = mask.I32();
  entry.maskBottom = mask.I32();
  entry.maskRight = mask.I32();
  entry.maskWidth = Extent(entry.maskLeft, entry.maskRight);
  entry.maskHeight = Extent(entry.maskTop, entry.maskBottom);
}

void ApplyMaskFlags(std::uint8_t flags, PsdLayerEntry& entry) {
  // Bit 0 is relative position, bit 1 disabled and bit 2 inverted: flags 6 set disabled and
  // inverted only.
  entry.maskPositionRelative = flags & 1;
  entry.maskDisabled = (flags >> 1) & 1;
  entry.maskInverted = (flags >> 2) & 1;
}

// Mask data longer than 36 bytes carries mask parameters after the real
// rectangle; the slice ends the unit wherever its fields end.
void ReadLayerMask(PsdCursor& extra, PsdLayerEntry& entry) {
  // Slicing by the stored length keeps the blending ranges that follow in place, however many mask
  // fields are read.
  PsdCursor mask = extra.Slice(extra.U32());
  if (mask.Size() == 0) {
    return;
  }
  ReadMaskRectangle(mask, entry);
  entry.maskDefaultColor = mask.U8();
  ApplyMaskFlags(mask.U8(), entry);
  // Rectangle, colour and flags take 18 bytes, and a 20-byte unit pads them and ends here. Any
  // other size is read on as a second set in reverse order (flags, colour, rectangle), which
  // replaces the values above.
  if (mask.Size() == 20) {
    return;
  }
  ApplyMaskFlags(mask.U8(), entry);
  entry.maskDefaultColor = mask.U8();
  ReadMaskRectangle(mask, entry);
}

// ImageMagick and GIMP write an empty block: it holds no ranges and is no error.
void ReadBlendingRanges(PsdCursor& extra, PsdLayerEntry& entry) {
  PsdCursor ranges = extra.Slice(extra.U32());
  // A block under 8 bytes holds no composite range and is skipped whole by the slice.
  if (ranges.Size() < 8) {
    return;
  }
  entry.blendSourceBlack = ranges.U16();
  entry.blendSourceWhite = ranges.U16();
  entry.blendDestinationBlack = ranges.U16();
  entry.blendDestinationWhite = ranges.U16();
  // After the composite gray range, each further 8 bytes hold one channel's ranges; a trailing
  // part under 8 bytes is ignored, so 45 bytes give 4 channels.
  const std::uint64_t count = ranges.Remaining() / 8;
  for (std::uint64_t i = 0; i < count; ++i) {
    entry.sourceBlack.push_back(ranges.I16());
    entry.sourceWhite.push_back(ranges.I16());
    entry.destinationBlack.push_back(ranges.I16());
    entry.destinationWhite.push_back(ranges.I16());
  }
}

// The stored name is a length byte and the name, padded to a multiple of 4.
void ReadPascalName(PsdCursor& extra, PsdLayerEntry& entry) {
  const std::uint8_t length = extra.U8();
  std::string name(length, '\0');
  // At the end of the data the read may give fewer bytes than the length, and the name is cut to
  // those.
  name.resize(extra.Read(name.data(), length));
  // The length byte and the name round up to 4: a length of 5 occupies 8 bytes, so 8 - 1 - 5 = 2
  // are skipped, while a length of 3 fills exactly 4 and skips 0.
  extra.Skip(((length + 4u) & ~3u) - 1u - length);
  // Cut at the first NUL; with none, find gives npos and the size stands.
  name.resize(std::min(name.size(), name.find('\0')));
  entry.name = MacRomanToUtf8(name);
}

int ReadSectionDivider(PsdCursor block, PsdLayerEntry& entry) {
  entry.sectionType = block.I32();
  // Types 1 and 2 open a group and 3 closes one; any other type leaves the kind as it was.
  if (entry.sectionType == 1 || entry.sectionType == 2) {
    entry.kind = kPsdGroupStart;
  } else if (entry.sectionType == 3) {
    entry.kind = kPsdGroupEnd;
  }
  // Only a 12-byte block carries a signature and a group blend key after the type, and a wrong
  // signature there fails the record.
  if (block.Size() == 12) {
    if (block.Key() != PsdKey("8BIM")) {
      return kPsdBadDividerSignature;
    }
    entry.groupBlendMode = ReadPsdBlendKey(block);
  }
  return kPsdOk;
}

void ReadRestrictedChannels(PsdCursor block, PsdLayerEntry& entry) {
  // Each 4-byte id marks the first channel with that id; ids that no channel has are passed over.
  while (block.Remaining() >= 4) {
    const std::int32_t id = block.I32();
    const auto found = std::find_if(entry.channels.begin(), entry.channels.end(),
                                    [id](const PsdChannelInfo& channel) { return channel.id == id; });
    if (found != entry.channels.end()) {
      found->blendingRestricted = 1;
    }
  }
}

void ReadUnicodeName(PsdCursor block, PsdLayerEntry& entry) {
  // The stated count is capped by the units left, so a count of 1000 with 10 bytes after it gives
  // 5 units.
  const std::uint64_t count = std::min<std::uint64_t>(block.U32(), block.Remaining() / 2);
  entry.unicodeName.assign(count, u'\0');
  for (char16_t& unit : entry.unicodeName) {
    unit = block.U16();
  }
}

// Any nonzero byte becomes 1.
std::uint8_t ReadFlagByte(PsdCursor block) { return block.U8() != 0; }

int ReadTaggedBlock(std::uint32_t key, PsdCursor block, PsdLayerEntry& entry, std::size_t& itemsLeft) {
  switch (key) {
    // The divider is the one block handled here whose failure ends the record.
    case PsdKey("lsct"): return ReadSectionDivider(block, entry);
    case PsdKey("brst"): ReadRestrictedChannels(block, entry); break;
    case PsdKey("luni"): ReadUnicodeName(block, entry); break;
    case PsdKey("lnsr"): entry.nameSource = block.U32(); break;
    case PsdKey("lyid"): entry.layerId = block.U32(); break;
    case PsdKey("lyvr"): entry.layerVersion = block.U32(); break;
    case PsdKey("lspf"): {
      // Bits 0 to 2 lock transparency, composite and position.
      const std::uint32_t flags = block.U32();
      entry.transparencyLocked = flags & 1;
      entry.compositeLocked = (flags >> 1) & 1;
      entry.positionLocked = (flags >> 2) & 1;
      break;
    }
    case PsdKey("lclr"): {
      const std::uint32_t red = block.U8();
      const std::uint32_t green = block.U8();
      const std::uint32_t blue = block.U8();
      // For example, bytes 0x12, 0x34 and 0x56 give 0xFF123456, always opaque.
      entry.sheetColor = 0xFF000000u | red << 16 | green << 8 | blue;
      break;
    }
    case PsdKey("fxrp"):
      entry.referencePointX = TruncatePsdDouble(block.Double());
      entry.referencePointY = TruncatePsdDouble(block.Double());
      break;
    case PsdKey("iOpa"): entry.fillOpacity = block.U8(); break;
    case PsdKey("clbl"): entry.blendClippedElements = ReadFlagByte(block); break;
    case PsdKey("infx"): entry.blendInteriorElements = ReadFlagByte(block); break;
    case PsdKey("knko"): entry.knockout = ReadFlagByte(block); break;
    case PsdKey("tsly"): entry.transparencyShapesLayer = ReadFlagByte(block); break;
    case PsdKey("lmgm"): entry.layerMaskHidesEffects = ReadFlagByte(block); break;
    case PsdKey("vmgm"): entry.vectorMaskHidesEffects = ReadFlagByte(block); break;
    // Keys not named above go to ReadPsdItemBlock with the shared itemsLeft budget.
    default: return ReadPsdItemBlock(key, block, entry, itemsLeft);
  }
  return kPsdOk;
}

// Writers pad the extra data, so fewer bytes than a block header are no block.
int ReadTaggedBlocks(PsdCursor& extra, PsdLayerEntry& entry, std::size_t& itemsLeft) {
  constexpr std::uint64_t kBlockHeaderSize = 12;
  while (extra.Remaining() >= kBlockHeaderSize) {
    const std::uint32_t signature = extra.Key();
    // With at least a header's worth left, any other signature is an error rather than padding.
    if (signature != PsdKey("8BIM") && signature != PsdKey("8B64")) {
      return kPsdBadBlockSignature;
    }
    const std::uint32_t key = extra.Key();
    // Lengths round up to even, so 5 becomes 6. Each block gets its own slice, so a reader that
    // reads less or more does not move the next header.
    const std::uint64_t length = (std::uint64_t{extra.U32()} + 1) & ~std::uint64_t{1};
    const int result = ReadTaggedBlock(key, extra.Slice(length), entry, itemsLeft);
    if (result != kPsdOk) {
      return result;
    }
  }
  return kPsdOk;
}

std::string NameOfUnits(const std::u16string& units) {
  // Units after the first NUL are dropped; with none, the whole string is converted.
  return Utf16ToUtf8(std::u16string_view(units).substr(0, units.find(u'\0')));
}

}  // namespace

std::int32_t ReadPsdBlendKey(PsdCursor& cursor) {
  const std::uint32_t key = cursor.Key();
  const auto found = std::find(std::begin(kBlendKeys), std::end(kBlendKeys), key);
  return found == std::end(kBlendKeys) ? 0 : static_cast<std::int32_t>(found - std::begin(kBlendKeys));
}

int ReadPsdLayerRecord(PsdCursor& cursor, PsdLayerEntry& entry, std::size_t& itemsLeft) {
  entry.top = cursor.I32();
  entry.left = cursor.I32();
  entry.bottom = cursor.I32();
  entry.right = cursor.I32();
  entry.width = Extent(entry.left, entry.right);
  entry.height = Extent(entry.top, entry.bottom);
  const std::uint16_t channelCount = cursor.U16();
  constexpr std::uint64_t kChannelInfoSize = 6;
  // Each entry takes six bytes, an id and a stored length, so 3 channels need 18 bytes left. The
  // product is taken in 64 bits, so 65535 channels cannot wrap.
  if (channelCount * kChannelInfoSize > cursor.Remaining()) {
    return kPsdShortData;
  }
  entry.channels.resize(channelCount);
  for (PsdChannelInfo& channel : entry.channels) {
    channel.id = cursor.I16();
    channel.storedLength = cursor.I32();
  }
  // Checked after the table, so a record shifted by a wrong channel count fails here.
  if (cursor.Key() != PsdKey("8BIM")) {
    return kPsdBadLayerSignature;
  }
  entry.blendMode = ReadPsdBlendKey(cursor);
  entry.opacity = cursor.U8();
  entry.clipping = cursor.U8() != 0;
  const std::uint8_t flags = cursor.U8();
  entry.transparencyProtected = flags & 1;
  // Bit 1 set means hidden. Bit 4 counts only when bit 3 is set: flags 0x18 give 1 and 0x10 give
  // 0.
  entry.visible = (flags & 2) == 0;
  entry.obsolete = (flags >> 2) & 1;
  entry.pixelDataIrrelevant = (flags & 8) ? (flags >> 4) & 1 : 0;
  // One filler byte comes before the extra data length.
  cursor.Skip(1);

  // The extra data is a slice, so the next record starts after its stated length however much of
  // it the readers below use.
  PsdCursor extra = cursor.Slice(cursor.U32());
  ReadLayerMask(extra, entry);
  ReadBlendingRanges(extra, entry);
  ReadPascalName(extra, entry);
  const int result = ReadTaggedBlocks(extra, entry, itemsLeft);
  if (result != kPsdOk) {
    return result;
  }
  // A Unicode name from luni replaces the Pascal name read above.
  if (!entry.unicodeName.empty()) {
    entry.name = NameOfUnits(entry.unicodeName);
  }
  return kPsdOk;
}

}  // namespace psd
