/*
 * Checks that descriptors are passed over byte for byte, value type by value type. It also checks
 * how skipping ends on an unknown type, on nesting that is too deep and on counts larger than the
 * data. The last two tests check contour tables built from control points. Descriptors are built
 * by hand with the writer's Put helpers, and each pass is judged by landing on an END! marker
 * placed right after the data.
 */
#include "Psd/PsdDescriptor.h"

#include <gtest/gtest.h>

#include "Psd/PsdContour.h"
#include "Psd/PsdError.h"
#include "tools/art/PsdWriter/PsdWriter.h"

using tools::PutBytes;
using tools::PutDescriptorId;
using tools::PutU32;
using tools::PutU8;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A name of one UTF-16 unit, made of the bytes 0 and 'n'.
void PutName(Bytes& out) { PutU32(out, 1), PutBytes(out, std::string_view("\0n", 2)); }

// A descriptor whose items hold text, a unit float, a list with a nested
// object and a reference.
Bytes SampleDescriptor() {
  // The nested object has class null and two items: a text of two units, and a pixel unit float
  // with an eight-byte double of zeros.
  Bytes nested;
  PutName(nested);
  PutDescriptorId(nested, "null");
  PutU32(nested, 2);
  PutDescriptorId(nested, "Txt ");
  PutBytes(nested, "TEXT");
  PutU32(nested, 2);
  PutBytes(nested, std::string_view("\0a\0b", 4));
  PutDescriptorId(nested, "Hrzn");
  PutBytes(nested, "UntF");
  PutBytes(nested, "#Pxl");
  nested.resize(nested.size() + 8, 0);

  Bytes descriptor;
  PutName(descriptor);
  PutU32(descriptor, 4);
  PutBytes(descriptor, "long");  // a text class id
  // Three items: a list holding an object and a boolean, a reference of two parts, and an
  // enumeration whose value is a four-character text id.
  PutU32(descriptor, 3);
  PutDescriptorId(descriptor, "list");
  PutBytes(descriptor, "VlLs");
  PutU32(descriptor, 2);
  PutBytes(descriptor, "Objc");
  descriptor.insert(descriptor.end(), nested.begin(), nested.end());
  PutBytes(descriptor, "bool");
  PutU8(descriptor, 1);
  PutDescriptorId(descriptor, "Rfrn");
  PutBytes(descriptor, "obj ");
  PutU32(descriptor, 2);
  PutBytes(descriptor, "Enmr");
  PutName(descriptor);
  PutDescriptorId(descriptor, "Lyr ");
  PutDescriptorId(descriptor, "Ordn");
  PutDescriptorId(descriptor, "Trgt");
  PutBytes(descriptor, "indx");
  PutU32(descriptor, 7);
  PutDescriptorId(descriptor, "enab");
  PutBytes(descriptor, "enum");
  PutDescriptorId(descriptor, "Ordn");
  PutU32(descriptor, 4);
  PutBytes(descriptor, "Trgt");
  return descriptor;
}

TEST(PsdDescriptor, PassesOverEveryValueExactly) {
  Bytes bytes = SampleDescriptor();
  PutBytes(bytes, "END!");
  psd::PsdCursor cursor(bytes.data(), bytes.size());
  // Any value skipped with a wrong length would leave the cursor off the marker.
  EXPECT_EQ(psd::SkipPsdDescriptor(cursor), psd::kPsdOk);
  EXPECT_EQ(cursor.Key(), psd::PsdKey("END!"));
}

// The value types newer writers add, each followed by a marker.
TEST(PsdDescriptor, PassesOverLargeIntegersRawDataUnitListsAndObjectArrays) {
  Bytes comp;
  comp.resize(8, 0xAB);
  Bytes tdta;
  PutU32(tdta, 3);
  PutBytes(tdta, "xyz");
  Bytes unitFloats;
  PutBytes(unitFloats, "#Pxl");
  PutU32(unitFloats, 2);
  unitFloats.resize(unitFloats.size() + 16, 0);
  Bytes objectArray;
  PutU32(objectArray, 2);
  PutName(objectArray);
  PutDescriptorId(objectArray, "null");
  PutU32(objectArray, 1);
  PutDescriptorId(objectArray, "Hrzn");
  PutBytes(objectArray, "UnFl");
  objectArray.insert(objectArray.end(), unitFloats.begin(), unitFloats.end());
  // Each value body goes to SkipPsdDescriptorValue with its type key given apart, so only the body
  // is consumed. comp is eight bytes, and tdta is a length followed by its bytes. UnFl is a unit,
  // a count of 2 and two 8-byte doubles. ObAr is a count followed by an object whose one item is
  // such a unit list.
  const std::pair<std::uint32_t, Bytes> cases[] = {{psd::PsdKey("comp"), comp},
                                                   {psd::PsdKey("tdta"), tdta},
                                                   {psd::PsdKey("UnFl"), unitFloats},
                                                   {psd::PsdKey("ObAr"), objectArray}};
  for (const auto& [type, value] : cases) {
    Bytes bytes = value;
    PutBytes(bytes, "END!");
    psd::PsdCursor cursor(bytes.data(), bytes.size());
    EXPECT_EQ(psd::SkipPsdDescriptorValue(type, cursor), psd::kPsdOk) << std::hex << type;
    EXPECT_EQ(cursor.Key(), psd::PsdKey("END!")) << std::hex << type;
  }
}

TEST(PsdDescriptor, AnUnknownTypeGivesUpTheDescriptor) {
  Bytes bytes;
  PutName(bytes);
  PutDescriptorId(bytes, "null");
  PutU32(bytes, 2);
  PutDescriptorId(bytes, "what");
  // The unknown type Zzzz ends skipping with an error, even though a valid bool item follows it.
  PutBytes(bytes, "Zzzz");
  PutDescriptorId(bytes, "enab");
  PutBytes(bytes, "bool");
  PutU8(bytes, 1);
  psd::PsdCursor cursor(bytes.data(), bytes.size());
  EXPECT_EQ(psd::SkipPsdDescriptor(cursor), psd::kPsdUnknownDescriptorType);
}

TEST(PsdDescriptor, DeepNestingIsRefused) {
  Bytes bytes;
  // Writes kPsdMaxDescriptorDepth plus two levels, with each object's only item opening the next.
  // The depth limit trips before the bytes run out.
  for (int level = 0; level <= psd::kPsdMaxDescriptorDepth + 1; ++level) {
    PutName(bytes);
    PutDescriptorId(bytes, "null");
    PutU32(bytes, 1);
    PutDescriptorId(bytes, "next");
    PutBytes(bytes, "Objc");
  }
  psd::PsdCursor cursor(bytes.data(), bytes.size());
  EXPECT_EQ(psd::SkipPsdDescriptor(cursor), psd::kPsdDescriptorTooDeep);
}

TEST(PsdDescriptor, HugeCountsStopAtTheEndOfTheBytes) {
  Bytes bytes;
  PutName(bytes);
  PutDescriptorId(bytes, "null");
  // The count is 0xFFFFFFFF, but the bytes end inside the first item, whose bool has no value
  // byte. Skipping stops there with kPsdOk and nothing left to read.
  PutU32(bytes, 0xFFFFFFFF);
  PutDescriptorId(bytes, "Zzzz");
  PutBytes(bytes, "bool");
  psd::PsdCursor cursor(bytes.data(), bytes.size());
  EXPECT_EQ(psd::SkipPsdDescriptor(cursor), psd::kPsdOk);
  EXPECT_EQ(cursor.Remaining(), 0u);
}

TEST(PsdContour, TwoEndPointsGiveTheIdentity) {
  const psd::PsdContourPoint points[] = {{0, 0, false}, {255, 255, false}};
  std::array<std::uint8_t, 256> table{};
  psd::BuildPsdContourTable(points, table);
  EXPECT_EQ(table, psd::DefaultPsdContour().table);
}

TEST(PsdContour, EndsHoldOutsideThePointsAndPointsAreExact) {
  // Before the first point and after the last, the table holds the end values 200 and 100. At 70,
  // between the points at 10 and 128, it lies strictly between their values.
  const psd::PsdContourPoint points[] = {{10, 200, false}, {128, 20, true}, {240, 100, false}};
  std::array<std::uint8_t, 256> table{};
  psd::BuildPsdContourTable(points, table);
  EXPECT_EQ(table[0], 200);
  EXPECT_EQ(table[10], 200);
  EXPECT_EQ(table[128], 20);
  EXPECT_EQ(table[240], 100);
  EXPECT_EQ(table[255], 100);
  EXPECT_LT(table[70], 200);
  EXPECT_GT(table[70], 20);
}

}  // namespace
