/*
 * Tests how layer records are read by writing small documents with PsdWriter, or by hand, and
 * loading them with LoadBytes. Layer builds a layer at top 1, left 3, filled with one color, and
 * LoadLayers places the given layers in a 4-by-4 document. The cases cover names with their
 * padding and encodings, mask data of each size, blending ranges, group records, the tagged blocks
 * a layer carries, and signed layer counts. They also cover a document without layers, and how the
 * merged picture at the end is treated when only layers are kept or its bytes are damaged. Some
 * tests patch the written bytes at offsets that follow the writer's layout.
 */
#include <gtest/gtest.h>

#include "Psd/PsdError.h"
#include "tests/Psd/PsdTestLoad.h"
#include "tools/art/PsdWriter/PsdWriter.h"

using tools::PsdWriter;
using tools::PsdWriterLayer;
using tools::PutBytes;
using tools::PutU16;
using tools::PutU32;
using tools::PutU8;

namespace {

using Bytes = std::vector<std::uint8_t>;

PsdWriterLayer Layer(const std::string& name, std::int32_t width = 2, std::int32_t height = 1) {
  PsdWriterLayer layer;
  layer.name = name;
  layer.top = 1;
  layer.left = 3;
  layer.width = width;
  layer.height = height;
  // Every pixel gets the same color, so tests that care about pixel values set them themselves.
  layer.pixels.assign(static_cast<std::size_t>(width) * height, 0x80FF0000u);
  return layer;
}

psd_test::Loaded LoadLayers(const std::vector<PsdWriterLayer>& layers) {
  PsdWriter writer(4, 4);
  for (const PsdWriterLayer& layer : layers) {
    writer.AddLayer(layer);
  }
  return psd_test::LoadBytes(writer.Write());
}

TEST(PsdLayer, RecordsKeepRectangleOpacityAndPixels) {
  PsdWriterLayer layer = Layer("one");
  layer.opacity = 200;
  layer.pixels = {0x80FF0000u, 0xFF0000FFu};
  // Compression codes 0 and 1, which the rows test names Raw and PackBits, must both give back the
  // exact pixels.
  for (std::uint16_t compression : {0, 1}) {
    layer.compression = compression;
    const psd_test::Loaded loaded = LoadLayers({layer});
    ASSERT_EQ(loaded.result, psd::kPsdOk);
    ASSERT_EQ(loaded.document->LayerCount(), 1);
    const psd::PsdLayerEntry& entry = loaded.document->layers[0];
    EXPECT_EQ(entry.kind, psd::kPsdPixelLayer);
    EXPECT_EQ(entry.top, 1);
    EXPECT_EQ(entry.left, 3);
    EXPECT_EQ(entry.width, 2);
    EXPECT_EQ(entry.height, 1);
    EXPECT_EQ(entry.opacity, 200);
    EXPECT_EQ(entry.visible, 1);
    EXPECT_EQ(entry.pixels, layer.pixels) << "compression " << compression;
  }
}

TEST(PsdLayer, NamesOfEveryPaddingAreRead) {
  // The second layer proves the first one's name ended where it should.
  for (std::size_t length : {0u, 3u, 4u, 255u}) {
    const std::string name(length, 'n');
    const psd_test::Loaded loaded = LoadLayers({Layer(name), Layer("after")});
    ASSERT_EQ(loaded.result, psd::kPsdOk) << length;
    EXPECT_EQ(loaded.document->layers[0].name, name);
    EXPECT_EQ(loaded.document->layers[1].name, "after");
  }
}

TEST(PsdLayer, PascalNamesAreMacRomanAndUnicodeNamesWin) {
  // Mac Roman: 0x8E e acute, 0x8A a diaeresis, 0xA5 bullet, 0xDB euro, 0xF0 the Apple logo.
  PsdWriterLayer macRoman = Layer("caf\x8E \x8A\xA5\xDB\xF0");
  PsdWriterLayer unicode = Layer("ascii");
  unicode.unicodeName = u"\u00C9t\u00E9 \U0001F600";
  PsdWriterLayer broken = Layer("x");
  // A lone high surrogate 0xD800 before 'a' cannot be converted, and the expected name replaces it
  // with U+FFFD.
  broken.unicodeName = std::u16string(1, char16_t{0xD800}) + u"a";
  const psd_test::Loaded loaded = LoadLayers({macRoman, unicode, broken});
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  // The Pascal bytes come back converted from Mac Roman to UTF-8.
  EXPECT_EQ(loaded.document->layers[0].name, "caf\u00E9 \u00E4\u2022\u20AC\uF8FF");
  // The Unicode name wins over the Pascal name "ascii" and is given as UTF-8, while unicodeName
  // keeps the UTF-16 text as written.
  EXPECT_EQ(loaded.document->layers[1].name, "\xC3\x89t\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(loaded.document->layers[1].unicodeName, unicode.unicodeName);
  // clang-format off
  EXPECT_EQ(loaded.document->layers[2].name, "\xEF\xBF\xBD" "a");
  // clang-format on
}

Bytes MaskData(std::size_t size) {
  Bytes mask;
  // Size 0 means the layer has no mask data at all.
  if (size == 0) {
    return mask;
  }
  // The first 18 bytes are the rectangle (top 0, left 0, bottom 2, right 3), the default color and
  // the flags. The 20-byte form therefore ends with two padding bytes.
  PutU32(mask, 0);
  PutU32(mask, 0);
  PutU32(mask, 2);  // bottom
  PutU32(mask, 3);  // right
  PutU8(mask, 255);
  PutU8(mask, 0b010);  // disabled
  if (size == 20) {
    PutU16(mask, 0);
    return mask;
  }
  // Larger forms add the real flags, the real background and the real rectangle (0, 0, 1, 2),
  // which reaches 36 bytes. Size 48 appends twelve 0xEE bytes.
  PutU8(mask, 0b101);  // real flags: relative, inverted
  PutU8(mask, 0);      // real background
  PutU32(mask, 0);
  PutU32(mask, 0);
  PutU32(mask, 1);
  PutU32(mask, 2);
  mask.resize(size, 0xEE);  // mask parameters beyond the real rectangle
  return mask;
}

// Holds the mask fields expected for one MaskData size.
struct MaskCase {
  std::size_t size;
  std::uint8_t defaultColor;
  std::uint8_t disabled;
  std::uint8_t inverted;
  std::int32_t width, height;
};

TEST(PsdLayer, MaskDataOfEverySizeEndsWhereItSays) {
  // With no data the default color is 255 and the mask is disabled. The 20-byte form gives the
  // 3-by-2 rectangle. The 36- and 48-byte forms take the real flags, background and 2-by-1
  // rectangle in their place.
  const MaskCase cases[] = {
      {0, 255, 1, 0, 0, 0},
      {20, 255, 1, 0, 3, 2},
      {36, 0, 0, 1, 2, 1},
      {48, 0, 0, 1, 2, 1},
  };
  for (const MaskCase& c : cases) {
    PsdWriterLayer layer = Layer("masked");
    layer.maskData = MaskData(c.size);
    const psd_test::Loaded loaded = LoadLayers({layer});
    ASSERT_EQ(loaded.result, psd::kPsdOk) << c.size;
    const psd::PsdLayerEntry& entry = loaded.document->layers[0];
    EXPECT_EQ(entry.maskDefaultColor, c.defaultColor) << c.size;
    EXPECT_EQ(entry.maskDisabled, c.disabled) << c.size;
    EXPECT_EQ(entry.maskInverted, c.inverted) << c.size;
    EXPECT_EQ(entry.maskWidth, c.width) << c.size;
    EXPECT_EQ(entry.maskHeight, c.height) << c.size;
    // The name is still read correctly after the mask data, so the mask data was passed over by
    // its length.
    EXPECT_EQ(entry.name, "masked") << c.size;
  }
}

TEST(PsdLayer, BlendingRangesMayBeEmpty) {
  // A length of 40 gives (40 - 8) / 8 = 4 source ranges after the first 8 bytes. A length of 8
  // gives none, and 0 leaves blendSourceWhite at 0.
  for (std::uint32_t length : {0u, 8u, 40u}) {
    PsdWriterLayer layer = Layer("ranged");
    layer.blendingRangesLength = length;
    const psd_test::Loaded loaded = LoadLayers({layer});
    ASSERT_EQ(loaded.result, psd::kPsdOk) << length;
    const psd::PsdLayerEntry& entry = loaded.document->layers[0];
    EXPECT_EQ(entry.sourceBlack.size(), length >= 8 ? (length - 8) / 8 : 0) << length;
    EXPECT_EQ(entry.blendSourceWhite, length >= 8 ? 0xFFFF : 0) << length;
    EXPECT_EQ(entry.name, "ranged") << length;
  }
}

TEST(PsdLayer, GroupsEncloseTheLayersBetweenFolderAndDivider) {
  PsdWriter writer(4, 4);
  writer.AddLayer(Layer("outside"));
  writer.BeginGroup();
  writer.AddLayer(Layer("inside"));
  writer.EndGroup("folder");
  const psd_test::Loaded loaded = psd_test::LoadBytes(writer.Write());
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  const std::vector<psd::PsdLayerEntry>& layers = loaded.document->layers;
  // Outside, BeginGroup, inside and EndGroup give four records: the outside layer, the group end,
  // the inside layer, then the group start named folder.
  ASSERT_EQ(layers.size(), 4u);
  EXPECT_EQ(layers[0].enclosingGroup, -1);
  EXPECT_EQ(layers[1].kind, psd::kPsdGroupEnd);
  // enclosingGroup holds the index of the group start record, or -1 outside any group.
  EXPECT_EQ(layers[2].enclosingGroup, 3);
  EXPECT_EQ(layers[3].kind, psd::kPsdGroupStart);
  EXPECT_EQ(layers[3].name, "folder");
  EXPECT_TRUE(layers[3].pixels.empty());
}

// Builds a tagged block: the 8BIM signature, a four-character key, a 32-bit data length, then the
// data.
Bytes Block(const char* key, const Bytes& data) {
  Bytes block;
  PutBytes(block, "8BIM");
  PutBytes(block, key);
  PutU32(block, static_cast<std::uint32_t>(data.size()));
  block.insert(block.end(), data.begin(), data.end());
  return block;
}

TEST(PsdLayer, DividerBlendModeOnlyInTheTwelveByteForm) {
  PsdWriterLayer twelve = Layer("twelve");
  // Twelve bytes: a 32-bit type of 1, the 8BIM signature and the blend key.
  twelve.extraBlocks = Block("lsct", {0, 0, 0, 1, '8', 'B', 'I', 'M', 'm', 'u', 'l', ' '});
  PsdWriterLayer sixteen = Layer("sixteen");
  // Sixteen bytes: type 2 with the same signature and key, plus four more bytes. The test expects
  // a different blend mode from this form.
  sixteen.extraBlocks = Block("lsct", {0, 0, 0, 2, '8', 'B', 'I', 'M', 'm', 'u', 'l', ' ', 0, 0, 0, 0});
  PsdWriterLayer bad = Layer("bad");
  bad.extraBlocks = Block("lsct", {0, 0, 0, 1, 'x', 'B', 'I', 'M', 'm', 'u', 'l', ' '});
  // The bad divider is loaded on its own because its error fails the whole load.
  const psd_test::Loaded loaded = LoadLayers({twelve, sixteen});
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  EXPECT_EQ(loaded.document->layers[0].kind, psd::kPsdGroupStart);
  EXPECT_EQ(loaded.document->layers[0].groupBlendMode, 3);
  EXPECT_EQ(loaded.document->layers[1].kind, psd::kPsdGroupStart);
  EXPECT_EQ(loaded.document->layers[1].groupBlendMode, 23);
  EXPECT_EQ(LoadLayers({bad}).result, psd::kPsdBadDividerSignature);
}

TEST(PsdLayer, SimpleBlocksSetTheirFields) {
  PsdWriterLayer layer = Layer("blocks");
  // iOpa gives a fill opacity of 77, and lyid's bytes 0, 0, 1, 2 give 1 * 256 + 2 = 0x102.
  const std::vector<Bytes> blocks = {
      // clang-format off
      Block("iOpa", {77, 0, 0, 0}),       Block("lyid", {0, 0, 1, 2}),
      Block("lspf", {0, 0, 0, 5}),        Block("knko", {1, 0, 0, 0}),
      // clang-format on
      Block("brst", {0, 0, 0, 1, 0, 0, 0, 9}),
      Block("levl", {0, 2, 0, 0}),  // read by the adjustment readers later: passed over
      Block("fxrp", {0x40, 0x24, 0, 0, 0, 0, 0, 0, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0}),  // 10.0 and NaN
  };
  for (const Bytes& block : blocks) {
    layer.extraBlocks.insert(layer.extraBlocks.end(), block.begin(), block.end());
  }
  const psd_test::Loaded loaded = LoadLayers({layer});
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  const psd::PsdLayerEntry& entry = loaded.document->layers[0];
  EXPECT_EQ(entry.fillOpacity, 77);
  EXPECT_EQ(entry.layerId, 0x102u);
  // lspf's value 5 has bits 0 and 2 set, and the expected result is transparency and position
  // locked, composite not.
  EXPECT_EQ(entry.transparencyLocked, 1);
  EXPECT_EQ(entry.positionLocked, 1);
  EXPECT_EQ(entry.compositeLocked, 0);
  EXPECT_EQ(entry.knockout, 1);
  EXPECT_EQ(entry.channels[2].blendingRestricted, 1);  // id 1
  EXPECT_EQ(entry.channels[0].blendingRestricted, 0);
  // fxrp holds two doubles, 10.0 and NaN, and the NaN is expected to come out as 0.
  EXPECT_EQ(entry.referencePointX, 10);
  EXPECT_EQ(entry.referencePointY, 0);
}

TEST(PsdLayer, BlockWithoutSignatureFails) {
  PsdWriterLayer layer = Layer("bad block");
  layer.extraBlocks = Block("lyid", {0, 0, 0, 1});
  // Changing the first signature byte makes the block's signature check fail.
  layer.extraBlocks[0] = 'X';
  EXPECT_EQ(LoadLayers({layer}).result, psd::kPsdBadBlockSignature);
}

TEST(PsdLayer, EmptyLayersHaveNoPixels) {
  PsdWriterLayer empty = Layer("empty", 0, 0);
  const psd_test::Loaded loaded = LoadLayers({empty, Layer("after")});
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  EXPECT_TRUE(loaded.document->layers[0].pixels.empty());
  // The layer after the empty one still gets its 2 pixels, so the empty layer's data ended in the
  // right place.
  EXPECT_EQ(loaded.document->layers[1].pixels.size(), 2u);
}

// Replaces the writer's layer count, the 2 bytes after the layer information
// length.
Bytes WithLayerCount(Bytes bytes, std::uint16_t count) {
  // The 26 header bytes are followed by the color mode, resources, layer and mask, and layer
  // information lengths, 4 bytes each, which puts the count at byte 42. The fixed offset relies on
  // the color mode and resource sections being empty.
  const std::size_t offset = 26 + 4 + 4 + 4 + 4;
  bytes[offset] = static_cast<std::uint8_t>(count >> 8);
  bytes[offset + 1] = static_cast<std::uint8_t>(count);
  return bytes;
}

TEST(PsdLayer, NegativeLayerCountsCountTheirAbsoluteValue) {
  PsdWriter writer(4, 4);
  for (const char* name : {"a", "b", "c"}) {
    writer.AddLayer(Layer(name));
  }
  // 0xFFFD is -3 as a signed 16-bit count, so three layers are read.
  const psd_test::Loaded loaded = psd_test::LoadBytes(WithLayerCount(writer.Write(), 0xFFFD));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  EXPECT_EQ(loaded.document->LayerCount(), 3);
  // -32768 asks for more records than the bytes can hold.
  EXPECT_EQ(psd_test::LoadBytes(WithLayerCount(writer.Write(), 0x8000)).result, psd::kPsdShortData);
}

TEST(PsdLayer, CountOfMinus32768GivesThatManyLayers) {
  Bytes records;
  PutU16(records, 0x8000);
  for (int i = 0; i < 32768; ++i) {
    // Each record is an empty rectangle and a zero channel count (18 zero bytes), the 8BIM
    // signature with blend key norm, 4 more bytes, and a zero extra data length. That makes 34
    // bytes, so the records total 2 + 32768 * 34 bytes.
    records.resize(records.size() + 16 + 2, 0);  // empty rectangle, no channels
    PutBytes(records, "8BIMnorm");
    PutU32(records, 0xFF000000);
    PutU32(records, 0);  // no extra data
  }
  Bytes bytes;
  // The header describes a one-channel, 1-by-1, 8-bit document, followed by empty color mode and
  // resource sections.
  PutBytes(bytes, "8BPS");
  PutU16(bytes, 1);
  bytes.resize(bytes.size() + 6, 0);
  PutU16(bytes, 1);
  PutU32(bytes, 1);
  PutU32(bytes, 1);
  PutU16(bytes, 8);
  PutU16(bytes, 1);
  PutU32(bytes, 0);
  PutU32(bytes, 0);
  // The layer and mask section holds the 4-byte layer information length, the records and a 4-byte
  // global mask length, hence the records plus 8.
  PutU32(bytes, static_cast<std::uint32_t>(records.size() + 8));
  PutU32(bytes, static_cast<std::uint32_t>(records.size()));
  bytes.insert(bytes.end(), records.begin(), records.end());
  PutU32(bytes, 0);
  // Then comes the merged picture: a 2-byte compression code of 0 and a single sample.
  PutU16(bytes, 0);
  PutU8(bytes, 0);
  const psd_test::Loaded loaded = psd_test::LoadBytes(bytes);
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  // A count of -32768 gives 32768 layers.
  EXPECT_EQ(loaded.document->LayerCount(), 32768);
}

TEST(PsdLayer, DocumentWithoutLayersGetsTheCompositeAsItsLayer) {
  // Without layers, the 3-by-2 composite, white in the writer's output, becomes the only layer.
  const PsdWriter writer(3, 2);
  const psd_test::Loaded loaded = psd_test::LoadBytes(writer.Write());
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  ASSERT_EQ(loaded.document->LayerCount(), 1);
  const psd::PsdLayerEntry& entry = loaded.document->layers[0];
  EXPECT_EQ(entry.width, 3);
  EXPECT_EQ(entry.height, 2);
  EXPECT_EQ(entry.pixels, std::vector<std::uint32_t>(6, 0xFFFFFFFFu));
  EXPECT_EQ(entry.pixels, loaded.document->composite);
  // The layer gets one channel per composite plane, three here, with id 2 at index 2.
  ASSERT_EQ(entry.channels.size(), 3u);
  EXPECT_EQ(entry.channels[2].id, 2);
}

// The merged picture closes the file: 2 bytes of compression and three raw
// planes in the writer's documents.
std::size_t CompositeStart(const Bytes& bytes, std::size_t pixels) { return bytes.size() - 2 - pixels * 3; }

TEST(PsdLayer, KeepingTheLayersAloneLeavesADamagedMergedPictureUnread) {
  PsdWriter layered(4, 4);
  layered.AddLayer(Layer("one"));
  const Bytes whole = layered.Write();
  // With 16 pixels, the merged picture starts 2 + 48 bytes before the end.
  const std::size_t composite = CompositeStart(whole, 16);
  Bytes badCompression = whole;
  // The second byte of the compression code is set to 7, a code the whole load refuses.
  badCompression[composite + 1] = 7;
  // Keeping 10 bytes past the start leaves the code and 8 samples, then cuts the planes.
  const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(composite + 10));
  const struct {
    const char* damage;
    Bytes bytes;
    int wholeResult;
  } cases[] = {
      {"none", whole, psd::kPsdOk},
      {"unknown compression", badCompression, psd::kPsdBadCompression},
      {"cut short", cut, psd::kPsdShortData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    EXPECT_EQ(psd_test::LoadBytes(c.bytes).result, c.wholeResult);
    // Keeping only the layers skips the merged picture, so each damaged case still loads and the
    // composite stays empty.
    const psd_test::Loaded layers = psd_test::LoadBytes(c.bytes, psd::PsdKeep::kLayers);
    ASSERT_EQ(layers.result, psd::kPsdOk);
    EXPECT_TRUE(layers.document->composite.empty());
    ASSERT_EQ(layers.document->LayerCount(), 1);
    EXPECT_EQ(layers.document->layers[0].pixels, std::vector<std::uint32_t>(2, 0x80FF0000u));
  }
}

// Without layers the merged picture is the layer: it is read, and a damaged
// one still fails.
TEST(PsdLayer, KeepingTheLayersAloneMovesTheMergedPictureIntoTheOnlyLayer) {
  const Bytes whole = PsdWriter(3, 2).Write();
  const psd_test::Loaded loaded = psd_test::LoadBytes(whole, psd::PsdKeep::kLayers);
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  ASSERT_EQ(loaded.document->LayerCount(), 1);
  EXPECT_EQ(loaded.document->layers[0].pixels, std::vector<std::uint32_t>(6, 0xFFFFFFFFu));
  EXPECT_TRUE(loaded.document->composite.empty());

  Bytes badCompression = whole;
  // The same damage fails here, because the merged picture supplies the only layer's pixels.
  badCompression[CompositeStart(whole, 6) + 1] = 7;
  EXPECT_EQ(psd_test::LoadBytes(badCompression, psd::PsdKeep::kLayers).result, psd::kPsdBadCompression);
}

TEST(PsdLayer, ShortChannelDataFails) {
  Bytes bytes;
  {
    PsdWriter writer(4, 4);
    writer.AddLayer(Layer("short"));
    bytes = writer.Write();
  }
  // Cut inside the channel data of the only layer.
  const std::size_t recordsEnd = bytes.size() - 2 - 4 * 4 * 3 - 4;
  bytes.resize(recordsEnd - 3);
  EXPECT_EQ(psd_test::LoadBytes(bytes).result, psd::kPsdShortData);
}

}  // namespace
