/*
 * Checks that PsdLayerRows decodes a layer's channels a band of rows at a time into the same
 * pixels a whole load produces. Each case writes one 37-by-23 layer through PsdWriter, stored raw,
 * PackBits, zip, or zip over row differences, and every channel carries the same generated plane.
 * The document is loaded twice, once fully and once keeping only layer records. The records load
 * is then opened with PsdLayerRows and drained with Read until RowsLeft reaches zero. Further
 * tests cover a layer torn partway, which gives its good rows before failing, and layers with no
 * image or with data past the bytes.
 */
#include "Psd/PsdLayerRows.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "Psd/PsdError.h"
#include "tests/Psd/PsdTestLoad.h"
#include "tests/Support/CaseNames.h"
#include "tools/art/PsdWriter/PsdWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Pixels = std::vector<std::uint32_t>;
using tools::PsdWriter;
using tools::PsdWriterLayer;

// Rows not a multiple of the bands read, each half noise and half a run, so
// that a deflate match reaches across the end of a row.
constexpr std::int32_t kWidth = 37;
// 23 rows in bands of 5 give four full bands and a last band of 3 rows.
constexpr std::int32_t kHeight = 23;
constexpr std::size_t kBandRows = 5;

std::vector<std::uint8_t> Plane() {
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(kWidth) * kHeight);
  // A xorshift generator with shifts 13, 17 and 5 gives a fixed pseudo-random sequence from this
  // seed, so every call returns the same plane.
  std::uint32_t noise = 2463534242u;
  for (std::size_t i = 0; i < plane.size(); ++i) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    // Columns below kWidth / 2 (18) get noise and the rest hold the row index. For example, index
    // 60 is column 23 of row 1, so it gets 1.
    plane[i] = i % kWidth < kWidth / 2 ? static_cast<std::uint8_t>(noise) : static_cast<std::uint8_t>(i / kWidth);
  }
  return plane;
}

// Every channel the plane: each pixel's four bytes are its sample.
Pixels PixelsOf(const std::vector<std::uint8_t>& plane) {
  Pixels pixels;
  // Multiplying by 0x01010101 copies the sample into all four bytes, so 0x40 becomes 0x40404040.
  for (const std::uint8_t sample : plane) pixels.push_back(0x01010101u * sample);
  return pixels;
}

PsdWriterLayer LayerOfPlane() {
  PsdWriterLayer layer;
  layer.name = "ground";
  layer.width = kWidth;
  layer.height = kHeight;
  layer.pixels = PixelsOf(Plane());
  return layer;
}

Bytes Deflated(const Bytes& plain) {
  // compressBound gives the largest size compress2 can need. The buffer is then cut to the size
  // compress2 reports. A failure is recorded through EXPECT_EQ, but the buffer is still returned.
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  Bytes packed(size);
  EXPECT_EQ(compress2(packed.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 9), Z_OK);
  packed.resize(size);
  return packed;
}

// Each channel stored with its own code, as the writer stores them.
PsdWriterLayer Stored(std::uint16_t compression) {
  PsdWriterLayer layer = LayerOfPlane();
  layer.compression = compression;
  return layer;
}

// Each row stored as the differences of its samples, then deflated.
PsdWriterLayer ZipPredicted() {
  PsdWriterLayer layer = LayerOfPlane();
  Bytes deltas = Plane();
  // Walking backwards keeps each left neighbour unchanged until its own difference is taken.
  // Column 0 stays as it is.
  for (std::size_t i = deltas.size(); i-- > 0;)
    if (i % kWidth != 0) deltas[i] = static_cast<std::uint8_t>(deltas[i] - deltas[i - 1]);
  // The stored bytes start with 0 and 3, followed by the deflated differences.
  layer.storedChannel = {0, 3};
  const Bytes packed = Deflated(deltas);
  layer.storedChannel.insert(layer.storedChannel.end(), packed.begin(), packed.end());
  return layer;
}

struct RowsCase {
  std::string name;
  std::function<PsdWriterLayer()> layer;
};

class PsdLayerRowsTest : public ::testing::TestWithParam<RowsCase> {};

// A layer kept as records decodes, a band at a time, to the pixels the whole
// document gives it.
TEST_P(PsdLayerRowsTest, GivesTheLayersPixelsBandByBand) {
  // The document is larger than the layer, so the layer's own size decides the rows.
  PsdWriter writer(64, 32);
  writer.AddLayer(GetParam().layer());
  const Bytes bytes = writer.Write();
  const Pixels expected = PixelsOf(Plane());

  const psd_test::Loaded whole = psd_test::LoadBytes(bytes);
  ASSERT_EQ(whole.result, psd::kPsdOk);
  EXPECT_EQ(whole.document->layers[0].pixels, expected);

  const psd_test::Loaded records = psd_test::LoadBytes(bytes, psd::PsdKeep::kLayerRecords);
  ASSERT_EQ(records.result, psd::kPsdOk);
  const psd::PsdLayerEntry& entry = records.document->layers[0];
  EXPECT_TRUE(entry.pixels.empty()) << "nothing decoded on load";
  const auto rows = psd::PsdLayerRows::Open(*records.document, entry, bytes);
  ASSERT_NE(rows, nullptr);
  Pixels read;
  // The band buffer holds kBandRows rows, and Read fills it from the layer's next rows.
  Pixels band(kWidth * kBandRows);
  while (rows->RowsLeft() > 0) {
    // The count is taken before Read because Read lowers RowsLeft. On the last band it is 3 rows,
    // 111 pixels, and the rest of the buffer is ignored.
    const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(rows->RowsLeft(), kBandRows)) * kWidth;
    ASSERT_EQ(rows->Read(band), psd::kPsdOk);
    read.insert(read.end(), band.begin(), band.begin() + static_cast<std::ptrdiff_t>(count));
  }
  EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(Compressions, PsdLayerRowsTest,
                         ::testing::Values(RowsCase{"Raw", [] { return Stored(0); }},
                                           RowsCase{"PackBits", [] { return Stored(1); }},
                                           RowsCase{"Zip", [] { return Stored(2); }},
                                           RowsCase{"ZipPredicted", ZipPredicted}),
                         testing_support::RowName());

TEST(PsdLayerRows, ALayerDamagedMidwayGivesItsRowsBeforeTheDamageThenFails) {
  PsdWriter writer(8, 8);
  writer.AddLayer(psd_test::TornLayer("torn", 4, 8, 4));
  const Bytes bytes = writer.Write();
  EXPECT_EQ(psd_test::LoadBytes(bytes).result, psd::kPsdInflateFailed) << "a whole load refuses the document";

  const psd_test::Loaded records = psd_test::LoadBytes(bytes, psd::PsdKeep::kLayerRecords);
  ASSERT_EQ(records.result, psd::kPsdOk) << "the damage lies past what a load checks";
  const auto rows = psd::PsdLayerRows::Open(*records.document, records.document->layers[0], bytes);
  ASSERT_NE(rows, nullptr);
  // The band holds two rows of the 4-wide layer.
  Pixels band(4 * 2);
  ASSERT_EQ(rows->Read(band), psd::kPsdOk);
  EXPECT_EQ(band, Pixels(8, 0x40404040u)) << "the first rows, before the damage";
  // zlib may see the damage with the last good row or after it.
  int result = psd::kPsdOk;
  while (rows->RowsLeft() > 4 && result == psd::kPsdOk) result = rows->Read(band);
  EXPECT_EQ(result, psd::kPsdInflateFailed);
  // After the failure no rows remain, and a further Read on the exhausted layer returns kPsdOk
  // rather than an error.
  EXPECT_EQ(rows->RowsLeft(), 0) << "nothing more after the damage";
  EXPECT_EQ(rows->Read(band), psd::kPsdOk);
}

TEST(PsdLayerRows, OnlyALayerWithAnImageHasRows) {
  PsdWriter writer(8, 8);
  PsdWriterLayer box;
  box.name = "box";
  // The layer is added with only a name, so it has no image.
  writer.AddLayer(box);
  const Bytes bytes = writer.Write();
  const psd_test::Loaded records = psd_test::LoadBytes(bytes, psd::PsdKeep::kLayerRecords);
  ASSERT_EQ(records.result, psd::kPsdOk);
  EXPECT_EQ(psd::PsdLayerRows::Open(*records.document, records.document->layers[0], bytes), nullptr);
  // The copy gets an image size but a channel data offset one past the end of the bytes, so Open
  // must check the offset against the bytes.
  psd::PsdLayerEntry elsewhere = records.document->layers[0];
  elsewhere.width = elsewhere.height = 4;
  elsewhere.channelDataOffset = bytes.size() + 1;
  EXPECT_EQ(psd::PsdLayerRows::Open(*records.document, elsewhere, bytes), nullptr) << "beyond the bytes";
}

}  // namespace
