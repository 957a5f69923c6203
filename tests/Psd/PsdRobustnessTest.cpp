/*
 * Feeds the PSD loader damaged input and checks that it either fails with a negative code or
 * yields a consistent document. The inputs are the fixture files plus two documents written with
 * PsdWriter: one with masked layers and a group, and one whose layer carries many effect,
 * adjustment and fill blocks. Each input is cut at every length and, separately, has a few bytes
 * overwritten under a fixed seed. ExpectSoundLoad holds the checks: a document exists exactly when
 * the result is kPsdOk, and every layer and the merged picture hold exactly width times height
 * pixels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "Psd/PsdError.h"
#include "tests/Psd/PsdBlockSamples.h"
#include "tests/Psd/PsdFixtures.h"
#include "tests/Psd/PsdTestLoad.h"
#include "tools/art/PsdWriter/PsdWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing or unreadable fixture yields empty bytes, which the truncation test rejects before
// anything else.
Bytes ReadFixture(const char* name) {
  std::ifstream file(psd_test::FixturePath(std::string(name) + ".psd"), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Whatever the bytes, a load fails with a negative code or gives a document
// whose layers hold exactly their pixels.
void ExpectSoundLoad(const Bytes& bytes, const std::string& what) {
  const psd_test::Loaded loaded = psd_test::LoadBytes(bytes);
  ASSERT_LE(loaded.result, 0) << what;
  ASSERT_EQ(loaded.document != nullptr, loaded.result == psd::kPsdOk) << what;
  if (!loaded.document) {
    return;
  }
  for (const psd::PsdLayerEntry& entry : loaded.document->layers) {
    // Layers of zero or negative width or height must hold no pixels at all.
    const bool hasArea = entry.width > 0 && entry.height > 0;
    ASSERT_EQ(entry.pixels.size(), hasArea ? static_cast<std::size_t>(entry.width) * entry.height : 0u) << what;
  }
  // The merged picture must hold columns times rows pixels; for the written sample's 5 by 4 canvas
  // that is 20.
  ASSERT_EQ(loaded.document->composite.size(),
            static_cast<std::size_t>(loaded.document->columns) * loaded.document->rows)
      << what;
}

// One layer with every kind of effect and a few adjustment and fill blocks.
Bytes ItemBlocksSample() {
  using namespace psd_test;
  Bytes stroke;
  PutDescriptorKey(stroke, "FrFX", "Objc");
  PutDescriptorHeader(stroke, "FrFX", 2);
  PutEnumItem(stroke, "PntT", "FrFl", "Ptrn");
  PutUnitItem(stroke, "Scl ", "#Prc", 50);
  // The blocks are appended in turn into one byte run, which the layer carries as its extra data.
  Bytes blocks =
      Legacy(0, {Effect("cmnS", CommonState(0)), Effect("dsdw", Shadow(2)), Effect("oglw", Glow(2, false)),
                 Effect("iglw", Glow(2, true)), Effect("bevl", Bevel(2)), Effect("sofi", LegacySolidFill(2))});
  blocks = Append(blocks, EffectsDescriptor(2, Append(DropShadow(), stroke)));
  blocks = Append(blocks, Block("curv", CurvesWithSecondPart("Crv ", 4, 2)));
  blocks = Append(blocks, Block("SoCo", SolidColorFill(16)));
  blocks = Append(blocks, Block("GdFl", GradientFill(16)));
  blocks = Append(blocks, Block("PtFl", PatternFill(16)));
  tools::PsdWriter writer(3, 2);
  tools::PsdWriterLayer layer;
  layer.name = "items";
  layer.width = 2;
  layer.height = 1;
  layer.extraBlocks = blocks;
  writer.AddLayer(layer);
  return writer.Write();
}

std::vector<std::pair<std::string, Bytes>> Samples() {
  std::vector<std::pair<std::string, Bytes>> samples;
  for (const char* name : psd_test::kFixtureNames) {
    samples.emplace_back(name, ReadFixture(name));
  }
  tools::PsdWriter writer(5, 4);
  tools::PsdWriterLayer layer;
  layer.name = "masked";
  layer.width = 3;
  layer.height = 2;
  layer.compression = 1;
  layer.maskData = Bytes(36, 0);
  layer.maskData[11] = 2;  // bottom
  layer.maskData[15] = 2;  // right
  writer.AddLayer(layer);
  // The same masked layer is added a second time inside a group named folder, so group records are
  // cut and flipped too.
  writer.BeginGroup();
  writer.AddLayer(layer);
  writer.EndGroup("folder");
  samples.emplace_back("written", writer.Write());
  samples.emplace_back("item blocks", ItemBlocksSample());
  return samples;
}

TEST(PsdRobustness, EveryTruncationFailsCleanlyOrLoads) {
  for (const auto& [name, bytes] : Samples()) {
    ASSERT_FALSE(bytes.empty()) << name;
    // Each sample must load whole first, so a failure below comes from the damage alone.
    ASSERT_EQ(psd_test::LoadBytes(bytes).result, psd::kPsdOk) << name;
    // Sizes run from 0 up to one byte short of the whole, so every prefix, the empty one included,
    // is loaded.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      ExpectSoundLoad(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)),
                      name + " cut at " + std::to_string(size));
    }
  }
}

TEST(PsdRobustness, SeededByteFlipsFailCleanlyOrLoad) {
  // A fixed seed makes every run overwrite the same bytes, so a failing mutant can be found again
  // by its number.
  std::mt19937 random(20261210);
  for (const auto& [name, bytes] : Samples()) {
    std::uniform_int_distribution<std::size_t> offset(0, bytes.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    std::uniform_int_distribution<int> flips(1, 4);
    // 150 mutants per sample, each with 1 to 4 bytes overwritten by random values; a value may
    // equal the byte it replaces.
    for (int mutant = 0; mutant < 150; ++mutant) {
      Bytes changed = bytes;
      for (int flip = flips(random); flip > 0; --flip) {
        changed[offset(random)] = static_cast<std::uint8_t>(value(random));
      }
      ExpectSoundLoad(changed, name + " mutant " + std::to_string(mutant));
    }
  }
}

}  // namespace
