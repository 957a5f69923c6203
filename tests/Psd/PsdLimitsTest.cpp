/*
 * Checks the PSD loader against size limits by writing documents with PsdWriter in memory and
 * loading them through psd_test::LoadBytes, then comparing the result code, layer count and
 * pixels. Large canvases must decode in full. A document whose pixel total is too great, or whose
 * images exceed the caller's limit, must be refused with kPsdBadDimensions before any layer is
 * unpacked. Layers whose stored data is too small must give kPsdShortData, and repeated channel
 * ids must leave only the last one decoded.
 */
#include <gtest/gtest.h>

#include "Psd/PsdError.h"
#include "tests/Psd/PsdTestLoad.h"
#include "tools/art/PsdWriter/PsdWriter.h"

using tools::PsdWriter;
using tools::PsdWriterLayer;

namespace {

// A layer of one colour over the whole canvas, its rows packed into runs.
PsdWriterLayer FilledLayer(std::int32_t width, std::int32_t height, std::uint32_t color) {
  PsdWriterLayer layer;
  layer.name = "filled";
  layer.width = width;
  layer.height = height;
  layer.fill = color;
  // Compression 1 packs each row into runs, so a layer of one colour over a large canvas is
  // written as short rows while its decoded size stays full.
  layer.compression = 1;
  return layer;
}

// One instantiation of the large test: the name becomes the test's name, and every layer covers
// the whole width by height canvas.
struct LargeCase {
  const char* name;
  std::int32_t width, height;
  int layers;
};

class PsdLargeDocument : public testing::TestWithParam<LargeCase> {};

TEST_P(PsdLargeDocument, Decodes) {
  const LargeCase& c = GetParam();
  PsdWriter writer(c.width, c.height);
  writer.SetCompositeCompression(1);
  for (int i = 0; i < c.layers; ++i) {
    // Each layer's colour differs in its low byte (layer 3 gives 0xFF000003), so a layer decoded
    // into another's place shows up in the checks below.
    writer.AddLayer(FilledLayer(c.width, c.height, 0xFF000000u | static_cast<std::uint32_t>(i)));
  }
  const psd_test::Loaded loaded = psd_test::LoadBytes(writer.Write());
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  ASSERT_EQ(loaded.document->LayerCount(), c.layers);
  for (int i = 0; i < c.layers; ++i) {
    const std::vector<std::uint32_t>& pixels = loaded.document->layers[static_cast<std::size_t>(i)].pixels;
    // 2048 by 2048 gives 4,194,304 pixels per layer, sixteen times over; 5000 by 4000 gives
    // 20,000,000 in one layer.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.width) * c.height);
    EXPECT_EQ(pixels.front(), 0xFF000000u | static_cast<std::uint32_t>(i));
    EXPECT_EQ(pixels.back(), 0xFF000000u | static_cast<std::uint32_t>(i));
  }
  // Only the last pixel of the merged picture is checked, and it must have every bit set.
  EXPECT_EQ(loaded.document->composite.back(), 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(PsdLimits, PsdLargeDocument,
                         testing::Values(LargeCase{"Canvas2048With16FullLayers", 2048, 2048, 16},
                                         LargeCase{"Canvas5000x4000", 5000, 4000, 1}),
                         [](const testing::TestParamInfo<LargeCase>& info) { return info.param.name; });

// The broken layer stays at the bottom of the document; had any layer been decoded, the load would
// report kPsdInflateFailed as the first assertion shows, so kPsdBadDimensions proves the total is
// checked first.
TEST(PsdLimits, DocumentBeyondTheTotalIsRefusedBeforeAnyLayerDecodes) {
  // The bottom layer is decoded first; its channels are not zlib data.
  PsdWriterLayer broken;
  broken.width = 1;
  broken.height = 1;
  broken.storedChannel = {0, 2, 0xFF, 0xFF, 0xFF, 0xFF};
  PsdWriter writer(4, 4);
  writer.AddLayer(broken);
  ASSERT_EQ(psd_test::LoadBytes(writer.Write()).result, psd::kPsdInflateFailed);
  // Nine layers of 512 MiB of planes and pixels each, with as much ZIP data
  // as could fill them: the data is never unpacked.
  constexpr std::int32_t kSide = 8192;
  PsdWriterLayer large;
  large.width = kSide;
  large.height = kSide;
  // Two bytes of compression code then 8192 * 8192 / 1000 zeros, 67,110 bytes in all; index 1 set
  // to 2 gives the same code as the broken layer.
  large.storedChannel.assign(2 + std::size_t{kSide} * kSide / 1000, 0);
  large.storedChannel[1] = 2;
  // The writer still holds the broken layer at the bottom, and its 4 by 4 canvas is far smaller
  // than these 8192 by 8192 layers, which are counted at their own size.
  for (int i = 0; i < 9; ++i) {
    writer.AddLayer(large);
  }
  EXPECT_EQ(psd_test::LoadBytes(writer.Write()).result, psd::kPsdBadDimensions);
}

// The caller's limit of pixels for one image holds for the merged picture
// and each layer, whatever the keep: the pixels are counted before anything
// is decoded.
TEST(PsdLimits, AnImageOfMorePixelsThanTheCallerAllowsRefusesTheDocument) {
  // 64 by 64 is 4096 pixels; 128 by 32 is also 4096, so the limit is on the count and not on
  // either side, while 65 by 64 is 4160, 64 too many.
  constexpr std::uint64_t kMost = 64 * 64;
  const auto load = [](std::int32_t width, std::int32_t height, const std::vector<PsdWriterLayer>& layers) {
    PsdWriter writer(width, height);
    writer.SetCompositeCompression(1);
    for (const PsdWriterLayer& layer : layers) writer.AddLayer(layer);
    const std::vector<std::uint8_t> bytes = writer.Write();
    std::vector<int> results;
    // The same bytes are loaded under each of the three keeps, so the expected vectors hold one
    // result per keep.
    for (const psd::PsdKeep keep : {psd::PsdKeep::kEverything, psd::PsdKeep::kLayers, psd::PsdKeep::kLayerRecords})
      results.push_back(psd_test::LoadBytes(bytes, keep, kMost).result);
    return results;
  };
  const std::vector<int> fits(3, psd::kPsdOk);
  const std::vector<int> refused(3, psd::kPsdBadDimensions);
  EXPECT_EQ(load(64, 64, {FilledLayer(64, 64, 0xFF102030u)}), fits);
  EXPECT_EQ(load(128, 32, {FilledLayer(128, 32, 0xFF102030u)}), fits);
  EXPECT_EQ(load(65, 64, {}), refused) << "the merged picture";
  // The canvas fits, but the 65 by 64 layer alone exceeds the limit, so a layer is counted at its
  // own size and not clipped to the canvas.
  EXPECT_EQ(load(64, 64, {FilledLayer(65, 64, 0xFF102030u)}), refused) << "a layer beyond the canvas";
}

TEST(PsdLimits, LayersTheirDataCannotFillAreShort) {
  PsdWriterLayer huge;
  huge.width = 30000;
  huge.height = 30000;
  // After the two-byte code only three bytes stand for 900,000,000 pixels, so the loader must
  // report short data.
  huge.storedChannel = {0, 0, 1, 2, 3};
  PsdWriterLayer rawOneByteShort;
  rawOneByteShort.width = 4;
  rawOneByteShort.height = 2;
  // 4 by 2 needs eight bytes of plane, and seven follow the code: one byte short.
  rawOneByteShort.storedChannel = {0, 0, 1, 2, 3, 4, 5, 6, 7};
  for (const PsdWriterLayer& layer : {huge, rawOneByteShort}) {
    PsdWriter writer(4, 4);
    writer.AddLayer(layer);
    // The width in the message tells which of the two layers failed.
    EXPECT_EQ(psd_test::LoadBytes(writer.Write()).result, psd::kPsdShortData) << layer.width;
  }
}

TEST(PsdLimits, RepeatedChannelIdsDecodeOnlyTheLast) {
  PsdWriterLayer layer = FilledLayer(1024, 1024, 0xFF336699u);
  // Every repeat of red stores nothing; the last of them is the red plane.
  layer.emptyChannels.assign(60000, 0);
  PsdWriter writer(4, 4);
  writer.AddLayer(layer);
  const psd_test::Loaded loaded = psd_test::LoadBytes(writer.Write());
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  const psd::PsdLayerEntry& entry = loaded.document->layers[0];
  ASSERT_EQ(entry.channels.size(), 60004u);
  // The red byte of 0x33 comes out 0 because the last red channel, which is empty, is the one
  // decoded; green, blue and alpha keep their values.
  EXPECT_EQ(entry.pixels.front(), 0xFF006699u);
  EXPECT_EQ(entry.pixels.back(), 0xFF006699u);
}

}  // namespace
