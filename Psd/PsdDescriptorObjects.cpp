/*
 * Reads the values that effect and fill descriptors carry into plain structs: colours, gradients
 * with their stops, pattern references, points and contour curves, plus the blend mode, technique
 * and gradient type enumerations. Each object reader skips the fixed-size parts of its expected
 * layout word by word and reads the keys it knows. Any other item goes to SkipPsdDescriptorValue
 * at depth 1, whose error ends the read when a type has no known size. Doubles pass through
 * TruncatePsdDouble, so out-of-range values and NaN become 0.
 */
#include "Psd/PsdDescriptorObjects.h"

#include <algorithm>
#include <limits>

#include "Psd/PsdDescriptor.h"
#include "Psd/PsdError.h"

namespace psd {

namespace {

// Caps the bytes kept from a text id or from a pattern identifier.
constexpr std::uint64_t kMaxIdText = 255;
constexpr std::size_t kMaxContourPoints = 256;

void SkipWords(PsdCursor& cursor, int count) { cursor.Skip(4 * static_cast<std::uint64_t>(count)); }

void SkipText(PsdCursor& cursor) { cursor.Skip(std::uint64_t{cursor.U32()} * 2); }

std::u16string ReadText(PsdCursor& cursor) {
  // The stored count is capped at the units that remain, so a huge count cannot size the string
  // beyond the data.
  const std::uint64_t count = std::min<std::uint64_t>(cursor.U32(), cursor.Remaining() / 2);
  std::u16string text(count, u'\0');
  for (char16_t& unit : text) {
    unit = cursor.U16();
  }
  return text;
}

// The name and a class id of the 4-byte form that open a fixed-layout object.
void SkipObjectHeader(PsdCursor& cursor) {
  SkipText(cursor);
  SkipWords(cursor, 2);
}

// A stop's location or midpoint: key length, key, type, then the value.
std::int32_t ReadStopLong(PsdCursor& cursor) {
  SkipWords(cursor, 3);
  return cursor.I32();
}

// Stop colour kinds: 1 for background, 2 for a user colour, and 0 (foreground) for any other key.
std::int32_t ColorTypeOf(std::uint32_t id) {
  switch (id) {
    case PsdKey("BckC"): return 1;
    case PsdKey("UsrS"): return 2;
    default: return 0;
  }
}

void ReadColorStops(PsdCursor& cursor, PsdGradient& gradient) {
  const std::uint32_t count = cursor.U32();
  // Each stop passes over its framing words and its name, then reads the colour, its kind, the
  // location and the midpoint, in that order.
  for (std::uint32_t i = 0; i < count && cursor.Remaining() > 0; ++i) {
    PsdColorStop stop;
    SkipWords(cursor, 1);
    SkipText(cursor);
    SkipWords(cursor, 6);
    stop.color = ReadPsdColorObject(cursor);
    SkipWords(cursor, 6);
    stop.colorType = ColorTypeOf(cursor.U32());
    stop.location = ReadStopLong(cursor);
    stop.midpoint = ReadStopLong(cursor);
    gradient.colorStops.push_back(stop);
  }
}

void ReadTransparencyStops(PsdCursor& cursor, PsdGradient& gradient) {
  const std::uint32_t count = cursor.U32();
  for (std::uint32_t i = 0; i < count && cursor.Remaining() > 0; ++i) {
    PsdTransparencyStop stop;
    SkipWords(cursor, 1);
    SkipText(cursor);
    SkipWords(cursor, 7);
    // Opacity is truncated to int32 first and then narrowed to int16.
    stop.opacity = static_cast<std::int16_t>(TruncatePsdDouble(cursor.Double()));
    stop.location = ReadStopLong(cursor);
    stop.midpoint = ReadStopLong(cursor);
    gradient.transparencyStops.push_back(stop);
  }
}

std::int32_t BlendModeOfKey(std::uint32_t key) {
  // Blend modes written as 4-byte keys; an unknown key gives 0.
  switch (key) {
    case PsdKey("Dslv"): return 1;
    case PsdKey("Drkn"): return 2;
    case PsdKey("Mltp"): return 3;
    case PsdKey("CBrn"): return 4;
    case PsdKey("Lghn"): return 6;
    case PsdKey("Scrn"): return 7;
    case PsdKey("CDdg"): return 8;
    case PsdKey("Ovrl"): return 10;
    case PsdKey("SftL"): return 11;
    case PsdKey("HrdL"): return 12;
    case PsdKey("Dfrn"): return 17;
    case PsdKey("Xclu"): return 18;
    case PsdKey("H   "): return 19;
    case PsdKey("Strt"): return 20;
    case PsdKey("Clr "): return 21;
    case PsdKey("Lmns"): return 22;
    default: return 0;
  }
}

std::int32_t BlendModeOfText(const std::string& text) {
  // Blend modes whose id is stored as text rather than as a key; the text must match exactly.
  static const std::pair<const char*, std::int32_t> kModes[] = {{"linearBurn", 5},  {"linearDodge", 9},
                                                                {"vividLight", 13}, {"linearLight", 14},
                                                                {"pinLight", 15},   {"hardMix", 16}};
  for (const auto& [name, mode] : kModes) {
    if (text == name) {
      return mode;
    }
  }
  return 0;
}

}  // namespace

PsdDescriptorId ReadPsdDescriptorId(PsdCursor& cursor) {
  PsdDescriptorId id;
  const std::uint32_t length = cursor.U32();
  if (length == 0) {
    id.key = cursor.Key();
    return id;
  }
  // Keeps at most 255 bytes and skips the rest: a length of 300 reads 255 bytes and skips 45. When
  // fewer bytes remain, the text shrinks to what was read.
  id.text.assign(std::min<std::uint64_t>(length, kMaxIdText), '\0');
  id.text.resize(cursor.Read(id.text.data(), id.text.size()));
  cursor.Skip(length - id.text.size());
  return id;
}

std::int32_t TruncatePsdDouble(double value) {
  // The range test is negated so that NaN, which fails both comparisons, also gives 0. Examples:
  // 3.9 gives 3, -3.9 gives -3.
  if (!(value > std::numeric_limits<std::int32_t>::min() && value < std::numeric_limits<std::int32_t>::max())) {
    return 0;
  }
  return static_cast<std::int32_t>(value);
}

std::uint32_t ReadPsdColorObject(PsdCursor& cursor) {
  SkipText(cursor);
  SkipWords(cursor, 6);
  // Only the low byte of each component is kept: 255.0 stays 255 and 256.0 becomes 0. Red 255,
  // green 0, blue 0 gives 0xFFFF0000.
  const std::uint32_t red = static_cast<std::uint32_t>(TruncatePsdDouble(cursor.Double())) & 255;
  SkipWords(cursor, 3);
  const std::uint32_t green = static_cast<std::uint32_t>(TruncatePsdDouble(cursor.Double())) & 255;
  SkipWords(cursor, 3);
  const std::uint32_t blue = static_cast<std::uint32_t>(TruncatePsdDouble(cursor.Double())) & 255;
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::int32_t ReadPsdBlendModeEnum(PsdCursor& cursor) {
  const PsdDescriptorId id = ReadPsdDescriptorId(cursor);
  // A text id is matched by name and a key id by key; an id that matches neither gives 0.
  return id.text.empty() ? BlendModeOfKey(id.key) : BlendModeOfText(id.text);
}

std::int32_t ReadPsdTechniqueEnum(PsdCursor& cursor) {
  switch (ReadPsdDescriptorId(cursor).key) {
    case PsdKey("PrBL"): return 1;
    case PsdKey("Slmt"): return 2;
    default: return 0;
  }
}

std::int32_t ReadPsdGradientTypeEnum(PsdCursor& cursor) {
  switch (ReadPsdDescriptorId(cursor).key) {
    case PsdKey("Rdl "): return 1;
    case PsdKey("Angl"): return 2;
    case PsdKey("Rflc"): return 3;
    case PsdKey("Dmnd"): return 4;
    default: return 0;
  }
}

int ReadPsdGradientObject(PsdCursor& cursor, PsdGradient& gradient) {
  SkipObjectHeader(cursor);
  const std::uint32_t count = cursor.U32();
  for (std::uint32_t i = 0; i < count && cursor.Remaining() > 0; ++i) {
    const PsdDescriptorId key = ReadPsdDescriptorId(cursor);
    const std::uint32_t type = cursor.Key();
    // A text id maps to 0, which matches no case, so its value is skipped by its type.
    switch (key.text.empty() ? key.key : 0) {
      case PsdKey("Clrs"): ReadColorStops(cursor, gradient); break;
      case PsdKey("Trns"): ReadTransparencyStops(cursor, gradient); break;
      case PsdKey("Intr"): gradient.interpolation = TruncatePsdDouble(cursor.Double()); break;
      case PsdKey("Nm  "): gradient.name = ReadText(cursor); break;
      case PsdKey("GrdF"): SkipWords(cursor, 4); break;
      default: {
        const int result = SkipPsdDescriptorValue(type, cursor, 1);
        if (result != kPsdOk) {
          return result;
        }
      }
    }
  }
  return kPsdOk;
}

int ReadPsdPatternReference(PsdCursor& cursor, PsdPatternReference& reference) {
  SkipObjectHeader(cursor);
  const std::uint32_t count = cursor.U32();
  for (std::uint32_t i = 0; i < count && cursor.Remaining() > 0; ++i) {
    const PsdDescriptorId key = ReadPsdDescriptorId(cursor);
    const std::uint32_t type = cursor.Key();
    // Only a key id equal to Idnt is kept. Its units are cut to their low byte and to at most 255
    // characters.
    if (key.key == PsdKey("Idnt") && key.text.empty()) {
      const std::u16string identifier = ReadText(cursor);
      reference.identifier.clear();
      for (std::size_t u = 0; u < identifier.size() && u < kMaxIdText; ++u) {
        reference.identifier.push_back(static_cast<char>(identifier[u] & 0xFF));
      }
    } else if (key.key == PsdKey("Nm  ") && key.text.empty()) {
      reference.name = ReadText(cursor);
    } else {
      const int result = SkipPsdDescriptorValue(type, cursor, 1);
      if (result != kPsdOk) {
        return result;
      }
    }
  }
  return kPsdOk;
}

int ReadPsdPointObject(PsdCursor& cursor, std::int32_t& x, std::int32_t& y) {
  SkipObjectHeader(cursor);
  const std::uint32_t count = cursor.U32();
  for (std::uint32_t i = 0; i < count && cursor.Remaining() > 0; ++i) {
    // Item ids are read as a length word followed by a 4-byte key; no text form is handled here.
    SkipWords(cursor, 1);
    const std::uint32_t key = cursor.Key();
    const std::uint32_t type = cursor.Key();
    if (key == PsdKey("Hrzn") || key == PsdKey("Vrtc")) {
      // A unit value carries a 4-byte unit key before its double; a plain double has none.
      if (type == PsdKey("UntF")) {
        SkipWords(cursor, 1);
      }
      (key == PsdKey("Hrzn") ? x : y) = TruncatePsdDouble(cursor.Double());
    } else {
      const int result = SkipPsdDescriptorValue(type, cursor, 1);
      if (result != kPsdOk) {
        return result;
      }
    }
  }
  return kPsdOk;
}

int ReadPsdContourObject(PsdCursor& cursor, PsdContour& contour) {
  SkipObjectHeader(cursor);
  // When this word is 2, three more words and a text come before the point list.
  if (cursor.U32() == 2) {
    SkipWords(cursor, 3);
    SkipText(cursor);
  }
  SkipWords(cursor, 3);
  const std::uint32_t count = cursor.U32();
  std::vector<PsdContourPoint> points;
  for (std::uint32_t i = 0; i < count && cursor.Remaining() > 0; ++i) {
    SkipWords(cursor, 1);
    SkipText(cursor);
    SkipWords(cursor, 2);
    PsdContourPoint point;
    const std::uint32_t items = cursor.U32();
    for (std::uint32_t item = 0; item < items && cursor.Remaining() > 0; ++item) {
      SkipWords(cursor, 1);
      const std::uint32_t key = cursor.Key();
      const std::uint32_t type = cursor.Key();
      if (key == PsdKey("Hrzn")) {
        // Coordinates are truncated to int32 and then to one byte, so 300.0 wraps to 44.
        point.x = static_cast<std::uint8_t>(TruncatePsdDouble(cursor.Double()));
      } else if (key == PsdKey("Vrtc")) {
        point.y = static_cast<std::uint8_t>(TruncatePsdDouble(cursor.Double()));
      } else if (key == PsdKey("Cnty")) {
        // A zero byte marks the point as a corner.
        point.corner = cursor.U8() == 0;
      } else {
        const int result = SkipPsdDescriptorValue(type, cursor, 1);
        if (result != kPsdOk) {
          return result;
        }
      }
    }
    // Writers keep to 256 points, one per level; more add nothing.
    if (points.size() < kMaxContourPoints) {
      points.push_back(point);
    }
  }
  // BuildPsdContourTable turns the kept points, which may be none, into contour.table.
  BuildPsdContourTable(points, contour.table);
  return kPsdOk;
}

}  // namespace psd
