/*
 * Skips Photoshop action descriptors without keeping them, so a reader can step past values it
 * does not use. SkipPsdDescriptor reads the class name and id, then each item's key and type.
 * SkipPsdDescriptorValue advances by the size of that type, recursing into nested objects and
 * lists with depth raised by one, up to kPsdMaxDescriptorDepth. Counts come from the data, so each
 * loop also stops when the cursor reaches the end.
 */
#include "Psd/PsdDescriptor.h"

#include "Psd/PsdError.h"

namespace psd {

namespace {

// The count is in UTF-16 units of two bytes each: a count of 5 skips 10 bytes.
void SkipUnicodeText(PsdCursor& cursor) { cursor.Skip(std::uint64_t{cursor.U32()} * 2); }

// A class: its name as a descriptor name, then its id.
void SkipClass(PsdCursor& cursor) {
  SkipUnicodeText(cursor);
  SkipPsdDescriptorId(cursor);
}

}  // namespace

void SkipPsdDescriptorId(PsdCursor& cursor) {
  const std::uint32_t length = cursor.U32();
  // A length of 0 means the id is a 4-byte key rather than text.
  cursor.Skip(length == 0 ? 4 : length);
}

void SkipPsdReference(PsdCursor& cursor) {
  const std::uint32_t count = cursor.U32();
  // Each reference item starts with a 4-byte type key that selects its layout; a type not listed
  // here skips nothing past that key.
  for (std::uint32_t i = 0; i < count && cursor.Remaining() > 0; ++i) {
    switch (cursor.Key()) {
      case PsdKey("prop"):
        SkipClass(cursor);
        SkipPsdDescriptorId(cursor);
        break;
      case PsdKey("Clss"): SkipClass(cursor); break;
      case PsdKey("Enmr"):
        SkipClass(cursor);
        SkipPsdDescriptorId(cursor);
        SkipPsdDescriptorId(cursor);
        break;
      case PsdKey("rele"):
        SkipClass(cursor);
        cursor.Skip(4);
        break;
      case PsdKey("Idnt"):
      case PsdKey("indx"): cursor.Skip(4); break;
      case PsdKey("name"): SkipUnicodeText(cursor); break;
      default: break;
    }
  }
}

int SkipPsdDescriptorValue(std::uint32_t type, PsdCursor& cursor, int depth) {
  switch (type) {
    case PsdKey("bool"): cursor.Skip(1); break;
    case PsdKey("doub"): cursor.Skip(8); break;
    case PsdKey("long"): cursor.Skip(4); break;
    case PsdKey("UntF"): cursor.Skip(12); break;
    case PsdKey("TEXT"): SkipUnicodeText(cursor); break;
    case PsdKey("alis"): cursor.Skip(cursor.U32()); break;
    case PsdKey("enum"):
      SkipPsdDescriptorId(cursor);
      SkipPsdDescriptorId(cursor);
      break;
    case PsdKey("type"):
    case PsdKey("GlbC"): SkipClass(cursor); break;
    case PsdKey("Objc"):
    // Nested values raise the depth, so deeply nested data ends in kPsdDescriptorTooDeep rather
    // than in unbounded recursion.
    case PsdKey("GlbO"): return SkipPsdDescriptor(cursor, depth + 1);
    case PsdKey("VlLs"): return SkipPsdDescriptorList(cursor, depth + 1);
    case PsdKey("obj "): SkipPsdReference(cursor); break;
    case PsdKey("comp"): cursor.Skip(8); break;
    case PsdKey("tdta"): cursor.Skip(cursor.U32()); break;
    case PsdKey("UnFl"): {
      cursor.Skip(4);
      // Four bytes and then count × 8 bytes: a count of 3 skips 4 + 24 bytes.
      cursor.Skip(std::uint64_t{cursor.U32()} * 8);
      break;
    }
    case PsdKey("ObAr"): cursor.Skip(4); return SkipPsdDescriptor(cursor, depth + 1);
    // Without knowing a value's size nothing after it can be found: the
    // descriptor is given up and its enclosing block's length finds the next.
    default: return kPsdUnknownDescriptorType;
  }
  return kPsdOk;
}

int SkipPsdDescriptor(PsdCursor& cursor, int depth) {
  if (depth > kPsdMaxDescriptorDepth) {
    return kPsdDescriptorTooDeep;
  }
  SkipUnicodeText(cursor);
  SkipPsdDescriptorId(cursor);
  const std::uint32_t count = cursor.U32();
  // The Remaining check ends the loop on short data, even when the stored count is near 2^32.
  for (std::uint32_t i = 0; i < count && cursor.Remaining() > 0; ++i) {
    SkipPsdDescriptorId(cursor);
    const int result = SkipPsdDescriptorValue(cursor.Key(), cursor, depth);
    if (result != kPsdOk) {
      return result;
    }
  }
  return kPsdOk;
}

int SkipPsdDescriptorList(PsdCursor& cursor, int depth) {
  if (depth > kPsdMaxDescriptorDepth) {
    return kPsdDescriptorTooDeep;
  }
  const std::uint32_t count = cursor.U32();
  for (std::uint32_t i = 0; i < count && cursor.Remaining() > 0; ++i) {
    const int result = SkipPsdDescriptorValue(cursor.Key(), cursor, depth);
    if (result != kPsdOk) {
      return result;
    }
  }
  return kPsdOk;
}

}  // namespace psd
