/*
 * Loads whole documents built in memory, plus a few written to files, and checks the result code
 * and the fields the loader fills. The areas covered are header checks, colour mode data as a
 * palette, image resources, JPEG and raw thumbnails, the raw composite and its alpha channels,
 * patterns in the layer section and 16-bit layers. Header, Document and Resource lay the sections
 * down in file order, each with its length, so a test gives only the parts it needs. Loading goes
 * through psd_test::LoadBytes, which returns both the code and the document.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "Psd/PsdError.h"
#include "tests/Psd/PsdTestLoad.h"
#include "tests/Support/TempFolder.h"
#include "tools/art/PsdWriter/PsdWriter.h"

using tools::PutBytes;
using tools::PutU16;
using tools::PutU32;
using tools::PutU8;

namespace {

// The defaults give a 3-channel, 2 x 2, 8-bit document in mode 3, which loads. Each case overrides
// the fields it tests.
struct HeaderFields {
  const char* signature = "8BPS";
  std::uint32_t version = 1;
  std::uint32_t channels = 3;
  std::uint32_t rows = 2;
  std::uint32_t columns = 2;
  std::uint32_t depth = 8;
  std::uint32_t mode = 3;
};

// Signature, version, six zero bytes, then channels, rows, columns, depth and mode: 4 + 2 + 6 + 2
// + 4 + 4 + 2 + 2 = 26 bytes.
std::vector<std::uint8_t> Header(const HeaderFields& fields) {
  std::vector<std::uint8_t> bytes;
  PutBytes(bytes, fields.signature);
  PutU16(bytes, fields.version);
  bytes.resize(bytes.size() + 6, 0);
  PutU16(bytes, fields.channels);
  PutU32(bytes, fields.rows);
  PutU32(bytes, fields.columns);
  PutU16(bytes, fields.depth);
  PutU16(bytes, fields.mode);
  return bytes;
}

// A whole document after the header: the given colour data, resources and
// layer and mask section, then a raw composite of the given planes or zeros.
std::vector<std::uint8_t> Document(const HeaderFields& fields, const std::vector<std::uint8_t>& colorData,
                                   const std::vector<std::uint8_t>& resources,
                                   const std::vector<std::uint8_t>& layerSection = {},
                                   const std::vector<std::uint8_t>& planes = {}) {
  std::vector<std::uint8_t> bytes = Header(fields);
  PutU32(bytes, static_cast<std::uint32_t>(colorData.size()));
  bytes.insert(bytes.end(), colorData.begin(), colorData.end());
  PutU32(bytes, static_cast<std::uint32_t>(resources.size()));
  bytes.insert(bytes.end(), resources.begin(), resources.end());
  PutU32(bytes, static_cast<std::uint32_t>(layerSection.size()));
  bytes.insert(bytes.end(), layerSection.begin(), layerSection.end());
  // Compression 0, raw, for the composite that follows.
  PutU16(bytes, 0);
  if (!planes.empty()) {
    bytes.insert(bytes.end(), planes.begin(), planes.end());
    return bytes;
  }
  // Documents refused before their image need no image data.
  const std::uint64_t imageSize =
      std::uint64_t{fields.channels} * fields.rows * fields.columns * (fields.depth == 16 ? 2 : 1);
  // Three 2 x 2 planes of 8 bits need 12 bytes. The 1024-byte cap keeps the huge header cases
  // small, which is why those cases end in kPsdShortData.
  bytes.resize(bytes.size() + std::min<std::uint64_t>(imageSize, 1024), 0);
  return bytes;
}

// The name is a length byte followed by its characters, padded so the two together take an even
// count: "" gives 2 bytes, "a" 2 and "ab" 4. The data is likewise padded to an even size after its
// 32-bit size field.
std::vector<std::uint8_t> Resource(std::uint16_t id, const std::string& name, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> bytes;
  PutBytes(bytes, "8BIM");
  PutU16(bytes, id);
  PutU8(bytes, static_cast<std::uint32_t>(name.size()));
  PutBytes(bytes, name);
  if (name.size() % 2 == 0) {
    PutU8(bytes, 0);
  }
  PutU32(bytes, static_cast<std::uint32_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  if (data.size() % 2 != 0) {
    PutU8(bytes, 0);
  }
  return bytes;
}

struct HeaderCase {
  const char* what;
  HeaderFields fields;
  std::size_t keep;  // bytes of the document kept; 0 keeps all
  int expected;
};

TEST(PsdHeader, RefusesBadHeadersWithTheirCodes) {
  // 25 bytes are one short of the 26-byte header. 57 channels and 30001 columns are refused, while
  // 56 and 30000 pass the header. 0xFFFFFFFF rows are refused as well.
  const HeaderCase cases[] = {
      {"valid", {}, 0, psd::kPsdOk},
      {"header of 25 bytes", {}, 25, psd::kPsdShortData},
      {"signature", {.signature = "8BPX"}, 0, psd::kPsdBadSignature},
      {"version 2", {.version = 2}, 0, psd::kPsdBadVersion},
      {"depth 32", {.depth = 32}, 0, psd::kPsdBadDepth},
      {"depth 0", {.depth = 0}, 0, psd::kPsdBadDepth},
      {"mode 5", {.mode = 5}, 0, psd::kPsdBadColorMode},
      {"mode 6", {.mode = 6}, 0, psd::kPsdBadColorMode},
      {"mode 10", {.mode = 10}, 0, psd::kPsdBadColorMode},
      {"no channels", {.channels = 0}, 0, psd::kPsdBadDimensions},
      {"57 channels", {.channels = 57}, 0, psd::kPsdBadDimensions},
      {"no rows", {.rows = 0}, 0, psd::kPsdBadDimensions},
      {"30001 columns", {.columns = 30001}, 0, psd::kPsdBadDimensions},
      {"negative rows", {.rows = 0xFFFFFFFF}, 0, psd::kPsdBadDimensions},
      // The largest headers pass; what they claim must then be in the file.
      {"30000 x 30000 without its image", {.rows = 30000, .columns = 30000}, 0, psd::kPsdShortData},
      {"56 planes without their image", {.channels = 56, .rows = 4096, .columns = 4096}, 0, psd::kPsdShortData},
  };
  for (const HeaderCase& c : cases) {
    std::vector<std::uint8_t> bytes = Document(c.fields, {}, {});
    // keep cuts the document down to its first bytes.
    if (c.keep > 0) {
      bytes.resize(c.keep);
    }
    const psd_test::Loaded loaded = psd_test::LoadBytes(bytes);
    EXPECT_EQ(loaded.result, c.expected) << c.what;
    // A document comes back exactly when the result is kPsdOk.
    EXPECT_EQ(loaded.document != nullptr, c.expected == psd::kPsdOk) << c.what;
  }
}

TEST(PsdHeader, EmptyInputIsShortAndStoresNull) {
  // The pointer starts as a non-null dummy, so the check below shows that the loader writes null
  // on failure.
  psd::PsdDocument* document = reinterpret_cast<psd::PsdDocument*>(&document);
  EXPECT_EQ(psd::LoadPsdDocumentFromMemory(&document, nullptr, 0), psd::kPsdShortData);
  EXPECT_EQ(document, nullptr);
}

TEST(PsdHeader, FileEntryPointChecksItsArguments) {
  psd::PsdDocument* document = nullptr;
  EXPECT_EQ(psd::LoadPsdDocument(nullptr, "x.psd"), psd::kPsdNullArgument);
  EXPECT_EQ(psd::LoadPsdDocument(&document, nullptr), psd::kPsdCannotOpen);
  EXPECT_EQ(psd::FreePsdDocument(nullptr), psd::kPsdNullArgument);

  testing_support::TempFolder folder;
  // A dummy value again. A file that cannot be opened leaves the pointer as it was, while an empty
  // file that does open sets it to null.
  psd::PsdDocument* untouched = reinterpret_cast<psd::PsdDocument*>(&folder);
  EXPECT_EQ(psd::LoadPsdDocument(&untouched, (folder.Path() / "missing.psd").c_str()), psd::kPsdCannotOpen);
  EXPECT_EQ(untouched, reinterpret_cast<psd::PsdDocument*>(&folder));

  folder.WriteFile("empty.psd", "");
  EXPECT_EQ(psd::LoadPsdDocument(&untouched, (folder.Path() / "empty.psd").c_str()), psd::kPsdShortData);
  EXPECT_EQ(untouched, nullptr);

  const std::vector<std::uint8_t> bytes = Document({}, {}, {});
  folder.WriteFile("small.psd", std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(psd::LoadPsdDocument(&document, (folder.Path() / "small.psd").c_str()), psd::kPsdOk);
  EXPECT_EQ(document->columns, 2);
  EXPECT_EQ(psd::FreePsdDocument(document), psd::kPsdOk);
}

TEST(PsdHeader, ColorModeDataIsAPlanarPalette) {
  // 769 bytes give a 256-entry palette in three planes: reds at 0 to 255, greens from 256 and
  // blues from 512. The 769th byte adds no entry.
  std::vector<std::uint8_t> colorData(769, 0);
  colorData[0] = 0x11;        // red of entry 0
  colorData[256 + 0] = 0x22;  // green of entry 0
  colorData[512 + 0] = 0x33;  // blue of entry 0
  colorData[255] = 0xAA;      // red of entry 255
  const psd_test::Loaded loaded = psd_test::LoadBytes(Document({.channels = 1, .mode = 2}, colorData, {}));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  ASSERT_EQ(loaded.document->palette.size(), 256u);
  EXPECT_EQ(loaded.document->palette[0], 0xFF112233u);
  EXPECT_EQ(loaded.document->palette[255], 0xFFAA0000u);

  // Without colour mode data, the palette stays empty.
  const psd_test::Loaded empty = psd_test::LoadBytes(Document({}, {}, {}));
  EXPECT_TRUE(empty.document->palette.empty());
}

TEST(PsdHeader, ResourceNamesArePaddedToEvenSizes) {
  // Each resource is followed by the caption: a wrong padding would lose it.
  for (const std::string name : {"", "a", "ab", "abc"}) {
    // Names of 0 to 3 characters cover both paddings. The data {0, 7} of resource 1024 gives
    // targetLayer 7, and the Pascal text of 1008 gives the caption.
    std::vector<std::uint8_t> resources = Resource(1024, name, {0, 7});
    const std::vector<std::uint8_t> caption = Resource(1008, "", {3, 'c', 'a', 'p'});
    resources.insert(resources.end(), caption.begin(), caption.end());
    const psd_test::Loaded loaded = psd_test::LoadBytes(Document({}, {}, resources));
    ASSERT_EQ(loaded.result, psd::kPsdOk) << name;
    EXPECT_EQ(loaded.document->targetLayer, 7) << name;
    EXPECT_EQ(loaded.document->caption, "cap") << name;
  }
}

TEST(PsdHeader, ResourcesKeepTheirFields) {
  std::vector<std::uint8_t> resources;
  const auto add = [&resources](std::uint16_t id, const std::vector<std::uint8_t>& data) {
    const std::vector<std::uint8_t> block = Resource(id, "", data);
    resources.insert(resources.end(), block.begin(), block.end());
  };
  // Read as 16.16 fixed-point numbers, the bytes 0, 72, 0, 0 give 72.0 and 0, 36, 0x80, 0 give
  // 36.5.
  add(1005, {0, 72, 0, 0, 0, 1, 0, 2, 0, 36, 0x80, 0, 0, 1, 0, 2});
  add(1037, {0, 0, 0, 45});
  add(1047, {0, 3});
  add(1049, {});  // data size 0 keeps nothing
  // Version 1, a merged-data flag of 1, a one-unit text W, an empty text and file version 6: 19
  // bytes in all.
  add(1057, {0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 'W', 0, 0, 0, 0, 0, 0, 0, 6});
  const psd_test::Loaded loaded = psd_test::LoadBytes(Document({}, {}, resources));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  const psd::PsdDocument& document = *loaded.document;
  EXPECT_TRUE(document.resolutionPresent);
  EXPECT_FLOAT_EQ(document.horizontalResolution, 72.0f);
  EXPECT_FLOAT_EQ(document.verticalResolution, 36.5f);
  EXPECT_EQ(document.globalAngle, 45);
  EXPECT_EQ(document.globalAltitude, 30);
  EXPECT_EQ(document.transparentIndex, 3);
  EXPECT_TRUE(document.versionInfoPresent);
  EXPECT_TRUE(document.hasRealMergedData);
  EXPECT_EQ(document.writerName, u"W");
  EXPECT_EQ(document.fileVersion, 6u);
}

TEST(PsdHeader, ResourceWithoutSignatureFails) {
  std::vector<std::uint8_t> resources = Resource(1024, "", {0, 1});
  // Byte 3 is the last letter of the 8BIM signature.
  resources[3] = 'X';
  EXPECT_EQ(psd_test::LoadBytes(Document({}, {}, resources)).result, psd::kPsdBadResourceSignature);
}

TEST(PsdHeader, AlphaChannelNamesComeFromTheFirstNamingResource) {
  std::vector<std::uint8_t> resources = Resource(1006, "", {5, 'A', 'l', 'p', 'h', 'a'});
  const std::vector<std::uint8_t> ids = Resource(1053, "", {0, 0, 0, 9});
  resources.insert(resources.end(), ids.begin(), ids.end());
  // The one name takes the last of the four planes as an alpha channel, leaving three colour
  // planes. Its 2 x 2 plane has four bytes, and the 1053 data gives its identifier 9.
  const psd_test::Loaded loaded = psd_test::LoadBytes(Document({.channels = 4}, {}, resources));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  ASSERT_EQ(loaded.document->alphaChannels.size(), 1u);
  EXPECT_EQ(loaded.document->alphaChannels[0].name, "Alpha");
  EXPECT_EQ(loaded.document->alphaChannels[0].identifier, 9u);
  EXPECT_EQ(loaded.document->colorPlaneCount, 3);
  EXPECT_EQ(loaded.document->alphaChannels[0].plane.size(), 4u);
}

// A grayscale JPEG of the given size, all of one level.
std::vector<std::uint8_t> GrayJpeg(int width, int height, std::uint8_t level) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and sets size when compression finishes. The bytes are
  // copied out before the buffer is freed.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  // Every row is the same, so one buffer is written once for each scanline.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width), level);
  JSAMPROW rows[1] = {row.data()};
  while (info.next_scanline < info.image_height) {
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> jpeg(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return jpeg;
}

// Format, width 3, height 2, 12 bytes a row (3 pixels of 3 bytes), 24 bytes for both rows, the
// JPEG's size, 24 bits and one plane, then the JPEG itself, all as resource 1036.
std::vector<std::uint8_t> Thumbnail(std::uint32_t format, const std::vector<std::uint8_t>& jpeg) {
  std::vector<std::uint8_t> data;
  PutU32(data, format);
  PutU32(data, 3);
  PutU32(data, 2);
  PutU32(data, 12);
  PutU32(data, 24);
  PutU32(data, static_cast<std::uint32_t>(jpeg.size()));
  PutU16(data, 24);
  PutU16(data, 1);
  data.insert(data.end(), jpeg.begin(), jpeg.end());
  return Resource(1036, "", data);
}

TEST(PsdThumbnail, GrayJpegThumbnailDecodesToOpaqueGray) {
  const psd_test::Loaded loaded = psd_test::LoadBytes(Document({}, {}, Thumbnail(1, GrayJpeg(3, 2, 0x80))));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  const psd::PsdDocument& document = *loaded.document;
  EXPECT_TRUE(document.thumbnailPresent);
  EXPECT_EQ(document.thumbnailWidth, 3u);
  EXPECT_EQ(document.thumbnailHeight, 2u);
  ASSERT_EQ(document.thumbnailPixels.size(), 6u);
  for (std::uint32_t pixel : document.thumbnailPixels) {
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF);
    EXPECT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF);
    // JPEG is lossy, so the level may move a little from 0x80.
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 0x80, 2);
  }
}

TEST(PsdThumbnail, RawThumbnailIsKeptUndecoded) {
  // With format 0 there is no JPEG to decode. The loader marks the thumbnail present and leaves
  // thumbnailPixels empty.
  const psd_test::Loaded raw = psd_test::LoadBytes(Document({}, {}, Thumbnail(0, {1, 2, 3})));
  ASSERT_EQ(raw.result, psd::kPsdOk);
  EXPECT_TRUE(raw.document->thumbnailPresent);
  EXPECT_TRUE(raw.document->thumbnailPixels.empty());
}

// Where the JPEG breaks decides: without a whole header there is no image
// and the document fails; a scan that ends early is still the image, with
// what is missing filled in.
TEST(PsdThumbnail, ABrokenJpegFailsOnlyWhenItsHeaderIsBroken) {
  // Four bytes: a start marker followed by junk, with no frame header.
  EXPECT_EQ(psd_test::LoadBytes(Document({}, {}, Thumbnail(1, {0xFF, 0xD8, 0x00, 0x01}))).result,
            psd::kPsdBadThumbnail);
  const std::vector<std::uint8_t> jpeg = GrayJpeg(3, 2, 0x80);
  // The scan's header is the last marker; its data follows it.
  const std::uint8_t kStartOfScan[] = {0xFF, 0xDA};
  const auto scan = std::search(jpeg.begin(), jpeg.end(), std::begin(kStartOfScan), std::end(kStartOfScan));
  ASSERT_NE(scan, jpeg.end());

  // Cutting ten bytes before the start-of-scan marker leaves the headers incomplete.
  const std::vector<std::uint8_t> header(jpeg.begin(), scan - 10);
  EXPECT_EQ(psd_test::LoadBytes(Document({}, {}, Thumbnail(1, header))).result, psd::kPsdBadThumbnail);

  // Dropping the last four bytes cuts the scan and its end marker, yet the image still decodes to
  // all six pixels, each opaque.
  const std::vector<std::uint8_t> shortScan(jpeg.begin(), jpeg.end() - 4);
  const psd_test::Loaded loaded = psd_test::LoadBytes(Document({}, {}, Thumbnail(1, shortScan)));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  EXPECT_EQ(loaded.document->thumbnailWidth, 3u);
  ASSERT_EQ(loaded.document->thumbnailPixels.size(), 6u);
  for (std::uint32_t pixel : loaded.document->thumbnailPixels) EXPECT_EQ(pixel >> 24, 0xFFu);
}

// Four planes in mode 3 are three colours plus transparency, so the pixel becomes 0x40FF8000.
TEST(PsdComposite, TransparencyIsThePlaneAfterTheColours) {
  // One pixel: red 0xFF, green 0x80, blue 0x00, alpha 0x40.
  const psd_test::Loaded loaded =
      psd_test::LoadBytes(Document({.channels = 4, .rows = 1, .columns = 1}, {}, {}, {}, {0xFF, 0x80, 0x00, 0x40}));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  EXPECT_EQ(loaded.document->composite, (std::vector<std::uint32_t>{0x40FF8000u}));
  // With no layer section, one layer is made from the composite. Its colour channels are numbered
  // from 0 up and its transparency is -1.
  ASSERT_EQ(loaded.document->LayerCount(), 1);
  const psd::PsdLayerEntry& entry = loaded.document->layers[0];
  EXPECT_EQ(entry.pixels, loaded.document->composite);
  ASSERT_EQ(entry.channels.size(), 4u);
  EXPECT_EQ(entry.channels[0].id, 0);
  EXPECT_EQ(entry.channels[3].id, -1);
}

TEST(PsdComposite, ExtraChannelsGoToTheAlphaTable) {
  // Gray with transparency and one named extra channel.
  const psd_test::Loaded loaded = psd_test::LoadBytes(Document({.channels = 3, .rows = 1, .columns = 2, .mode = 1}, {},
                                                               Resource(1006, "", {4, 'S', 'p', 'o', 't'}), {},
                                                               {0x10, 0x20, 0xFF, 0x80, 0x01, 0x02}));
  // The planes are gray {0x10, 0x20}, transparency {0xFF, 0x80} and the named extra {0x01, 0x02}.
  // The one name takes the last plane, so colorPlaneCount is 2.
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  EXPECT_EQ(loaded.document->colorPlaneCount, 2);
  EXPECT_EQ(loaded.document->composite, (std::vector<std::uint32_t>{0xFF101010u, 0x80202020u}));
  ASSERT_EQ(loaded.document->alphaChannels.size(), 1u);
  EXPECT_EQ(loaded.document->alphaChannels[0].name, "Spot");
  EXPECT_EQ(loaded.document->alphaChannels[0].plane, (std::vector<std::uint8_t>{0x01, 0x02}));
}

TEST(PsdComposite, IndexedImagesNeedNoTransparencyIndex) {
  // Six bytes give a palette of two entries: reds at 0 and 1, greens at 2 and 3, blues at 4 and 5.
  std::vector<std::uint8_t> colorData(6, 0);
  colorData[1] = 0xAA;  // red of entry 1
  const psd_test::Loaded plain =
      psd_test::LoadBytes(Document({.channels = 1, .rows = 1, .columns = 2, .mode = 2}, colorData, {}, {}, {1, 0}));
  ASSERT_EQ(plain.result, psd::kPsdOk);
  EXPECT_EQ(plain.document->composite, (std::vector<std::uint32_t>{0xFFAA0000u, 0xFF000000u}));

  const psd_test::Loaded transparent = psd_test::LoadBytes(
      Document({.channels = 1, .rows = 1, .columns = 2, .mode = 2}, colorData, Resource(1047, "", {0, 0}), {}, {1, 0}));
  // The data {0, 0} makes index 0 transparent, so the second pixel becomes transparent white.
  ASSERT_EQ(transparent.result, psd::kPsdOk);
  EXPECT_EQ(transparent.document->composite, (std::vector<std::uint32_t>{0xFFAA0000u, 0x00FFFFFFu}));
}

TEST(PsdComposite, UnknownCompressionFails) {
  std::vector<std::uint8_t> bytes = Document({}, {}, {});
  // The composite's 16-bit compression field follows the 26-byte header and three empty sections,
  // each a 4-byte length. Its low byte is set to 4.
  const std::size_t compression = 26 + 4 + 4 + 4;
  bytes[compression + 1] = 4;
  EXPECT_EQ(psd_test::LoadBytes(bytes).result, psd::kPsdBadCompression);
}

std::vector<std::uint8_t> VirtualArray(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> array;
  PutU32(array, 1);  // written
  // The size, 23 plus the data, counts what follows it: the 4-byte 8, sixteen zero bytes, the
  // 2-byte 8 and the compression byte.
  PutU32(array, static_cast<std::uint32_t>(23 + data.size()));
  PutU32(array, 8);
  array.resize(array.size() + 16, 0);
  PutU16(array, 8);
  PutU8(array, 0);  // raw
  array.insert(array.end(), data.begin(), data.end());
  return array;
}

// An RGB pattern of 2 x 1 pixels in a 'Patt' block after the global mask.
std::vector<std::uint8_t> PatternSection() {
  std::vector<std::uint8_t> pattern;
  PutU32(pattern, 1);  // version
  PutU32(pattern, 3);  // RGB
  PutU16(pattern, 1);  // height
  PutU16(pattern, 2);  // width
  // A one-unit UTF-16 name P, then the identifier as a length byte and its text.
  PutU32(pattern, 1);
  PutU16(pattern, u'P');
  PutU8(pattern, 2);
  PutBytes(pattern, "id");
  PutU32(pattern, 3);  // list version
  PutU32(pattern, 0);
  PutU32(pattern, 0);
  PutU32(pattern, 0);
  PutU32(pattern, 1);
  PutU32(pattern, 2);
  PutU32(pattern, 3);  // channels
  // The red, green and blue planes of two pixels give 0xFFFF0000 and 0xFF008000.
  for (const std::vector<std::uint8_t>& plane :
       {std::vector<std::uint8_t>{0xFF, 0x00}, std::vector<std::uint8_t>{0x00, 0x80},
        std::vector<std::uint8_t>{0x00, 0x00}}) {
    const std::vector<std::uint8_t> array = VirtualArray(plane);
    pattern.insert(pattern.end(), array.begin(), array.end());
  }
  std::vector<std::uint8_t> block;
  PutU32(block, static_cast<std::uint32_t>(pattern.size()));
  block.insert(block.end(), pattern.begin(), pattern.end());
  // The block is padded to a multiple of four bytes.
  block.resize((block.size() + 3) & ~std::size_t{3}, 0);

  std::vector<std::uint8_t> section;
  PutU32(section, 0);  // no layer information
  PutU32(section, 0);  // no global mask
  PutBytes(section, "8BIMPatt");
  PutU32(section, static_cast<std::uint32_t>(block.size()));
  section.insert(section.end(), block.begin(), block.end());
  return section;
}

TEST(PsdPattern, PatternsDecodeTheirPlanes) {
  const psd_test::Loaded loaded = psd_test::LoadBytes(Document({}, {}, {}, PatternSection()));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  ASSERT_EQ(loaded.document->patterns.size(), 1u);
  const psd::PsdPattern& pattern = loaded.document->patterns[0];
  EXPECT_EQ(pattern.name, u"P");
  EXPECT_EQ(pattern.identifier, "id");
  EXPECT_EQ(pattern.planeCount, 3);
  EXPECT_EQ(pattern.pixels, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF008000u}));

  std::vector<std::uint8_t> badVersion = PatternSection();
  // The offset counts the two empty section lengths (8), 8BIMPatt (8), the block length (4) and
  // the pattern length (4), then reaches the fourth byte of the version.
  badVersion[8 + 8 + 4 + 4 + 3] = 2;  // the version's low byte
  EXPECT_EQ(psd_test::LoadBytes(Document({}, {}, {}, badVersion)).result, psd::kPsdBadPatternVersion);
}

TEST(PsdLayers16, LayersOfSixteenBitDocumentsComeFromTheirBlock) {
  // An empty layer information, then 'Lr16' holding one 1 x 1 gray layer.
  std::vector<std::uint8_t> records;
  // One layer record: the count, four 32-bit bounds covering one pixel, and one channel with id 0
  // and 4 bytes of data.
  PutU16(records, 1);
  PutU32(records, 0);
  PutU32(records, 0);
  PutU32(records, 1);
  PutU32(records, 1);
  PutU16(records, 1);
  PutU16(records, 0);
  PutU32(records, 4);
  PutBytes(records, "8BIMnorm");
  PutU32(records, 0xFF000000);
  // Opacity 0xFF followed by three zero bytes, then 12 bytes of extra data. These hold the empty
  // mask and blending-range lengths, and the name Low as a length byte and three characters.
  PutU32(records, 12);
  PutU32(records, 0);  // mask
  PutU32(records, 0);  // blending ranges
  PutU8(records, 3);
  PutBytes(records, "Low");
  // The channel's 4 bytes: raw compression and one 16-bit sample. The sample's high byte, 0x7F,
  // becomes the gray level.
  PutU16(records, 0);  // raw
  PutU16(records, 0x7F01);

  std::vector<std::uint8_t> section;
  PutU32(section, 0);
  PutU32(section, 0);
  PutBytes(section, "8BIMLr16");
  PutU32(section, static_cast<std::uint32_t>(records.size()));
  section.insert(section.end(), records.begin(), records.end());

  // The layer information before Lr16 is empty, so the one layer must come from the block.
  const psd_test::Loaded loaded =
      psd_test::LoadBytes(Document({.channels = 1, .depth = 16, .mode = 1}, {}, {}, section));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  ASSERT_EQ(loaded.document->LayerCount(), 1);
  EXPECT_EQ(loaded.document->layers[0].name, "Low");
  EXPECT_EQ(loaded.document->layers[0].pixels, (std::vector<std::uint32_t>{0xFF7F7F7Fu}));
}

}  // namespace
