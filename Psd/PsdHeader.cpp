/*
 * Checks the 26-byte file header into the document, turns the colour-mode section into a palette,
 * and keeps a running budget of decoded bytes that images are charged against. ReadPsdHeader
 * checks signature, version, depth, colour mode and size in that order, and its last step charges
 * the composite image. ChargePsdImage is the shared gate: it refuses an image over the caller's
 * pixel limit, then one that would pass kPsdMaxDecodedBytes. PsdDocumentIndexedColors builds a
 * palette view that points into the document.
 */
#include "Psd/PsdError.h"
#include "Psd/PsdSections.h"

namespace psd {

namespace {

constexpr std::uint16_t kMaxChannels = 56;

// Modes 0..4 and 7..9 pass; 5, 6 and anything above 9 are refused.
bool IsKnownColorMode(std::uint32_t mode) { return mode <= 4 || (mode >= 7 && mode <= 9); }

std::uint64_t CompositePixels(const PsdDocument& document) {
  // A 64-bit product: 30000 × 30000 is 900,000,000 pixels, and times 4 bytes that is 3.6e9, past
  // 32 bits.
  return static_cast<std::uint64_t>(document.columns) * static_cast<std::uint64_t>(document.rows);
}

}  // namespace

int ChargePsdDecodedBytes(PsdDocument& document, std::uint64_t bytes) {
  // Compares bytes with the room left instead of adding, so the sum is never formed and cannot
  // wrap. This needs decodedBytes to stay no greater than the limit.
  if (bytes > kPsdMaxDecodedBytes - document.decodedBytes) {
    return kPsdBadDimensions;
  }
  document.decodedBytes += bytes;
  return kPsdOk;
}

int ChargePsdImage(PsdDocument& document, std::uint64_t pixels, std::uint64_t bytes) {
  // The pixel limit is checked first; a refused image charges nothing.
  if (pixels > document.maxImagePixels) {
    return kPsdBadDimensions;
  }
  return ChargePsdDecodedBytes(document, bytes);
}

PsdIndexedColors PsdDocumentIndexedColors(const PsdDocument& document) {
  PsdIndexedColors indexed;
  indexed.palette = &document.palette;
  indexed.colorCount =
      document.indexedColorCount > 0 ? document.indexedColorCount : static_cast<std::int32_t>(document.palette.size());
  indexed.transparentIndex = document.transparentIndex;
  return indexed;
}

int ReadPsdHeader(PsdCursor& cursor, PsdDocument& document) {
  PsdCursor header = cursor.Slice(26);
  // Slice may return fewer than 26 bytes when the data ends early, and that case is reported as
  // short.
  if (header.Size() < 26) {
    return kPsdShortData;
  }
  if (header.Key() != PsdKey("8BPS")) {
    return kPsdBadSignature;
  }
  if (header.U16() != 1) {
    return kPsdBadVersion;
  }
  // These 6 bytes are passed over without being read.
  header.Skip(6);
  document.channels = header.U16();
  document.colorPlaneCount = static_cast<std::int16_t>(document.channels);
  document.rows = header.I32();
  document.columns = header.I32();
  document.depth = header.U16();
  document.colorMode = header.U16();
  if (document.depth != 1 && document.depth != 8 && document.depth != 16) {
    return kPsdBadDepth;
  }
  if (!IsKnownColorMode(document.colorMode)) {
    return kPsdBadColorMode;
  }
  // Rows and columns are signed, so this range check also rejects negative values.
  if (document.channels < 1 || document.channels > kMaxChannels || document.rows < 1 ||
      document.rows > kPsdMaxDimension || document.columns < 1 || document.columns > kPsdMaxDimension) {
    return kPsdBadDimensions;
  }
  // The composite's pixels come before any layer, so that the layers are
  // counted against what is left.
  return ChargePsdImage(document, CompositePixels(document), CompositePixels(document) * sizeof(std::uint32_t));
}

// The section is planar: count red bytes, then count green, then count blue, with count being
// length/3. A 768-byte section gives 256 opaque entries. Leftover bytes past a multiple of 3 are
// ignored, and an empty section gives an empty palette.
int ReadPsdColorModeData(PsdCursor& cursor, PsdDocument& document) {
  PsdCursor section = cursor.Slice(cursor.U32());
  const std::uint64_t count = section.Size() / 3;
  const std::uint8_t* planes = section.Take(count * 3);
  document.palette.resize(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    document.palette[i] = 0xFF000000u | static_cast<std::uint32_t>(planes[i]) << 16 |
                          static_cast<std::uint32_t>(planes[count + i]) << 8 | planes[2 * count + i];
  }
  return kPsdOk;
}

}  // namespace psd
