/*
 * Tests how a layer's effects are loaded, in both the legacy keyed-record form and the descriptor
 * form. Each test builds one layer's extra blocks from sample helpers, loads them through
 * LoadLayerWithBlocks, and reads the result back through OnlyEffects, which expects the effects as
 * the first item of the first layer. The legacy tests check field values, the per-slot present and
 * read flags, skipping by each effect's declared size, and the error code each malformed version,
 * signature or key returns. The descriptor tests check the defaults for effects that name nothing,
 * how items of other types are passed over, and that a value of unknown size abandons only its
 * block.
 */
#include <gtest/gtest.h>

#include <variant>

#include "Psd/PsdError.h"
#include "tests/Psd/PsdBlockSamples.h"
#include "tests/Psd/PsdTestLoad.h"
#include "tools/art/PsdWriter/PsdWriter.h"

using namespace tools;
using namespace psd_test;

namespace {

// Reaches the effects record of the first item of the first layer. at() throws std::out_of_range
// when either list is empty, and std::get throws std::bad_variant_access if the record holds
// another alternative, so a misplaced item fails the test loudly.
const psd::PsdLayerEffects& OnlyEffects(const psd_test::Loaded& loaded) {
  return std::get<psd::PsdLayerEffects>(loaded.document->layers.at(0).items.at(0).record);
}

TEST(PsdLegacyEffects, AnEmptyBlockRecordsAnEmptyItem) {
  const psd_test::Loaded loaded = psd_test::LoadLayerWithBlocks(Legacy(0, {}));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  // An empty legacy block still yields an item, and it is tagged as legacy effects rather than as
  // a descriptor item.
  EXPECT_EQ(loaded.document->layers[0].items[0].kind, psd::kPsdLegacyEffectsItem);
  const psd::PsdLayerEffects& effects = OnlyEffects(loaded);
  EXPECT_EQ(effects.effectCount, 0);
  EXPECT_EQ(effects.dropShadow.opacity, 0);
  // A value-initialized std::array is all zeros, so this checks that no slot is marked present.
  EXPECT_EQ(effects.present, (std::array<std::uint8_t, psd::kPsdEffectSlotCount>{}));
}

TEST(PsdLegacyEffects, CommonStateAndDropShadowFillTheirFields) {
  const psd_test::Loaded loaded =
      psd_test::LoadLayerWithBlocks(Legacy(0, {Effect("cmnS", CommonState(0)), Effect("dsdw", Shadow(2))}));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  const psd::PsdLayerEffects& effects = OnlyEffects(loaded);
  // The count follows the two effect records placed in the block, and the common state counts as
  // one of them.
  EXPECT_EQ(effects.effectCount, 2);
  EXPECT_EQ(effects.masterSwitch, 1);
  const psd::PsdShadowEffect& shadow = effects.dropShadow;
  EXPECT_EQ(shadow.size, 8);
  EXPECT_EQ(shadow.spread, 10);
  EXPECT_EQ(shadow.angle, 90);
  EXPECT_EQ(shadow.distance, 4);
  EXPECT_EQ(shadow.color, 0xFFFF8000u);
  EXPECT_EQ(shadow.nativeColor, 0xFF00FF00u);
  EXPECT_EQ(shadow.blendMode, 3);
  EXPECT_EQ(shadow.enabled, 1);
  EXPECT_EQ(shadow.useGlobalLight, 0);
  EXPECT_EQ(shadow.opacity, 200);
  EXPECT_EQ(shadow.contour.table[77], 77);  // the default contour
  // present and read are separate flags. The drop shadow has both, while the inner shadow is
  // absent from the block and so is not present.
  EXPECT_EQ(effects.present[psd::kPsdDropShadowSlot], 1);
  EXPECT_EQ(effects.read[psd::kPsdDropShadowSlot], 1);
  EXPECT_EQ(effects.present[psd::kPsdInnerShadowSlot], 0);
}

// Real writers size every effect; fields a version adds are passed over.
TEST(PsdLegacyEffects, EachEffectIsReadWithinItsSize) {
  // Six 0xEE bytes are appended past the end of a shadow record. Unless the reader skips to the
  // record's declared end, the inner glow, bevel and solid fill after it are read from the wrong
  // offset.
  Bytes longer = Shadow(0);
  longer.resize(longer.size() + 6, 0xEE);
  const psd_test::Loaded loaded =
      psd_test::LoadLayerWithBlocks(Legacy(0, {Effect("dsdw", longer), Effect("iglw", Glow(2, true)),
                                               Effect("bevl", Bevel(0)), Effect("sofi", LegacySolidFill(2))}));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  const psd::PsdLayerEffects& effects = OnlyEffects(loaded);
  EXPECT_EQ(effects.dropShadow.opacity, 200);
  EXPECT_EQ(effects.innerGlow.source, 0);
  EXPECT_EQ(effects.innerGlow.color, 0xFFFFFF00u);
  EXPECT_EQ(effects.innerGlow.size, 6);
  EXPECT_EQ(effects.bevel.style, 2);
  EXPECT_EQ(effects.bevel.shadowBlendMode, 3);
  EXPECT_EQ(effects.bevel.size, 3);
  EXPECT_EQ(effects.bevel.soften, 1);
  EXPECT_EQ(effects.colorOverlay.color, 0xFF0000FFu);
  EXPECT_EQ(effects.colorOverlay.enabled, 1);
  // The legacy solid fill record lands in the color overlay slot.
  EXPECT_EQ(effects.read[psd::kPsdColorOverlaySlot], 1);
}

TEST(PsdLegacyEffects, VersionsSignaturesAndKeysAreChecked) {
  // Each case breaks one thing in an otherwise valid block: Legacy's first argument, an effect's
  // signature or key, or the version or inner signature of one effect type. The expected code
  // shows which check fired.
  const std::pair<Bytes, int> cases[] = {
      {Legacy(1, {}), psd::kPsdBadEffectsVersion},
      {Legacy(0, {Effect("dsdw", Shadow(0), "8BIX")}), psd::kPsdBadEffectSignature},
      {Legacy(0, {Effect("xxxx", Shadow(0))}), psd::kPsdBadEffectKey},
      {Legacy(0, {Effect("cmnS", CommonState(1))}), psd::kPsdBadCommonStateVersion},
      {Legacy(0, {Effect("isdw", Shadow(1))}), psd::kPsdBadShadowVersion},
      {Legacy(0, {Effect("isdw", Shadow(0, "8BIX"))}), psd::kPsdBadLayerSignature},
      {Legacy(0, {Effect("oglw", Glow(1, false))}), psd::kPsdBadOuterGlowVersion},
      {Legacy(0, {Effect("iglw", Glow(3, true))}), psd::kPsdBadInnerGlowVersion},
      {Legacy(0, {Effect("bevl", Bevel(1))}), psd::kPsdBadBevelVersion},
      {Legacy(0, {Effect("sofi", LegacySolidFill(0))}), psd::kPsdBadSolidFillEffectVersion},
  };
  for (const auto& [block, result] : cases) {
    EXPECT_EQ(psd_test::LoadLayerWithBlocks(block).result, result);
  }
}

TEST(PsdEffectsDescriptor, DropShadowKeepsTheDefaultsOfWhatItDoesNotName) {
  Bytes items;
  // Two items come before the drop shadow, a percentage scale and the master switch, so the first
  // argument of 3 matches the three items placed here.
  PutUnitItem(items, "Scl ", "#Prc", 100);
  PutBoolItem(items, "masterFXSwitch", true);
  const psd_test::Loaded loaded = psd_test::LoadLayerWithBlocks(EffectsDescriptor(3, Append(items, DropShadow())));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  // A descriptor block yields an item kind distinct from the legacy one.
  EXPECT_EQ(loaded.document->layers[0].items[0].kind, psd::kPsdEffectsDescriptorItem);
  const psd::PsdLayerEffects& effects = OnlyEffects(loaded);
  EXPECT_EQ(effects.masterSwitch, 1);
  EXPECT_EQ(effects.effectCount, 1);
  const psd::PsdShadowEffect& shadow = effects.dropShadow;
  EXPECT_EQ(shadow.enabled, 1);
  // The expected values from here on are the defaults the loader gives a drop shadow for the
  // fields the descriptor leaves out.
  EXPECT_EQ(shadow.opacity, 191);
  EXPECT_EQ(shadow.blendMode, 3);
  EXPECT_EQ(shadow.color, 0xFF000000u);
  EXPECT_EQ(shadow.angle, 120);
  EXPECT_EQ(shadow.useGlobalLight, 1);
  EXPECT_EQ(shadow.distance, 5);
  EXPECT_EQ(shadow.spread, 0);
  EXPECT_EQ(shadow.size, 5);
  EXPECT_EQ(shadow.contour.table, psd::DefaultPsdContour().table);
  EXPECT_EQ(shadow.layerConceals, 0);
  EXPECT_EQ(effects.present[psd::kPsdDropShadowSlot], 1);
}

TEST(PsdEffectsDescriptor, EveryEffectStartsFromItsDefaults) {
  Bytes items;
  // Each key opens an object whose header declares zero items, so every effect is read with
  // nothing but its defaults.
  for (const char* key : {"DrSh", "IrSh", "OrGl", "IrGl", "ebbl", "ChFX", "SoFi", "GrFl", "patternFill", "FrFX"}) {
    PutDescriptorKey(items, key, "Objc");
    PutDescriptorHeader(items, "null", 0);
  }
  const psd_test::Loaded loaded = psd_test::LoadLayerWithBlocks(EffectsDescriptor(10, items));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  const psd::PsdLayerEffects& effects = OnlyEffects(loaded);
  EXPECT_EQ(effects.effectCount, 10);
  // All ten listed slots must be marked read. Any slot past the tenth is compared with zero,
  // because the array initializer fills the rest with zeros.
  EXPECT_EQ(effects.read, (std::array<std::uint8_t, psd::kPsdEffectSlotCount>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(effects.innerShadow.opacity, 191);
  EXPECT_EQ(effects.outerGlow.color, 0xFFFFFFBEu);
  EXPECT_EQ(effects.outerGlow.blendMode, 7);
  EXPECT_EQ(effects.outerGlow.range, 50);
  EXPECT_EQ(effects.innerGlow.source, 1);
  EXPECT_EQ(effects.bevel.technique, 2);
  EXPECT_EQ(effects.bevel.depth, 100);
  EXPECT_EQ(effects.bevel.altitude, 30);
  EXPECT_EQ(effects.bevel.highlightColor, 0xFFFFFFFFu);
  EXPECT_EQ(effects.bevel.alignTexture, 1);
  EXPECT_EQ(effects.satin.angle, 19);
  EXPECT_EQ(effects.satin.size, 14);
  EXPECT_EQ(effects.satin.invert, 1);
  EXPECT_EQ(effects.colorOverlay.color, 0xFFFF0000u);
  EXPECT_EQ(effects.gradientOverlay.angle, 90);
  EXPECT_EQ(effects.patternOverlay.scale, 100);
  EXPECT_EQ(effects.stroke.size, 3);
  EXPECT_EQ(effects.stroke.linked, 1);
}

// Only the master switch's own key holding a boolean sets it; whatever follows
// the scale is otherwise passed over by its type.
TEST(PsdEffectsDescriptor, MasterSwitchComesOnlyFromItsOwnBoolean) {
  // The three cases vary the key and the type independently.
  struct Case {
    const char* key;
    const char* type;
    std::uint8_t expected;
  } cases[] = {{"masterFXSwitch", "bool", 1}, {"otherSwitch", "bool", 0}, {"masterFXSwitch", "long", 0}};
  for (const Case& test : cases) {
    Bytes items;
    PutUnitItem(items, "Scl ", "#Prc", 100);
    PutDescriptorKey(items, test.key, test.type);
    // A bool value takes one byte and the other values here take four. A reader that skips by the
    // wrong size would misplace the drop shadow that follows.
    if (std::string_view(test.type) == "bool") {
      PutU8(items, 1);
    } else {
      PutU32(items, 1);
    }
    const psd_test::Loaded loaded = psd_test::LoadLayerWithBlocks(EffectsDescriptor(3, Append(items, DropShadow())));
    ASSERT_EQ(loaded.result, psd::kPsdOk) << test.key << " " << test.type;
    EXPECT_EQ(OnlyEffects(loaded).masterSwitch, test.expected) << test.key << " " << test.type;
    // The drop shadow after the switch item reads as enabled in every case, which shows the item
    // was passed over by its exact size.
    EXPECT_EQ(OnlyEffects(loaded).dropShadow.enabled, 1) << test.key << " " << test.type;
  }
}

TEST(PsdEffectsDescriptor, AnUnusedListIsPassedOverExactly) {
  Bytes more;
  // A list of two values is placed ahead of the distance item: an object holding a text and a unit
  // item, then a long.
  PutDescriptorKey(more, "xtra", "VlLs");
  PutU32(more, 2);
  PutBytes(more, "Objc");
  PutDescriptorHeader(more, "null", 2);
  PutDescriptorKey(more, "Nm  ", "TEXT");
  PutU32(more, 1);
  // The text is a 32-bit length of 1 followed by one 16-bit unit.
  PutU16(more, 'a');
  PutUnitItem(more, "Hrzn", "#Pxl", 3);
  PutBytes(more, "long");
  PutU32(more, 7);
  PutUnitItem(more, "Dstn", "#Pxl", 9);
  const psd_test::Loaded loaded = psd_test::LoadLayerWithBlocks(EffectsDescriptor(1, DropShadow(2, more)));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  // The distance of 9 can only come from the Dstn item after the list, so it is read only if the
  // list's end was found exactly.
  EXPECT_EQ(OnlyEffects(loaded).dropShadow.distance, 9);
}

// A value of unknown size gives up the block; the block's length finds the
// next one and what was read stays.
TEST(PsdEffectsDescriptor, AnUnknownTypeGivesUpTheBlockNotTheLoad) {
  Bytes more;
  // Zzzz is a type no reader knows, followed by four arbitrary bytes, so the length of its value
  // cannot be found.
  PutDescriptorKey(more, "what", "Zzzz");
  PutU32(more, 0x12345678);
  Bytes stroke;
  PutDescriptorKey(stroke, "FrFX", "Objc");
  PutDescriptorHeader(stroke, "FrFX", 1);
  PutBoolItem(stroke, "enab", true);
  Bytes blocks = EffectsDescriptor(2, Append(DropShadow(1, more), stroke));
  Bytes id;
  PutU32(id, 42);
  // A separate lyid block follows the effects block. Its layer id of 42 can be reached only
  // through the effects block's own length.
  PutTaggedBlock(blocks, "lyid", id);
  const psd_test::Loaded loaded = psd_test::LoadLayerWithBlocks(blocks);
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  // The drop shadow read before the unknown value stays, but the stroke after it is never read.
  EXPECT_EQ(OnlyEffects(loaded).dropShadow.enabled, 1);
  EXPECT_EQ(OnlyEffects(loaded).read[psd::kPsdStrokeSlot], 0);
  EXPECT_EQ(loaded.document->layers[0].layerId, 42u);
}

TEST(PsdEffectsDescriptor, StrokeScaleFollowsThePaintType) {
  Bytes items;
  PutDescriptorKey(items, "FrFX", "Objc");
  PutDescriptorHeader(items, "FrFX", 3);
  // PntT is read before the scale, so the scale lands in patternScale and gradientScale keeps its
  // 100.
  PutEnumItem(items, "PntT", "FrFl", "Ptrn");
  PutUnitItem(items, "Scl ", "#Prc", 50);
  PutEnumItem(items, "Styl", "FStl", "InsF");
  const psd_test::Loaded loaded = psd_test::LoadLayerWithBlocks(EffectsDescriptor(1, items));
  ASSERT_EQ(loaded.result, psd::kPsdOk);
  const psd::PsdStrokeEffect& stroke = OnlyEffects(loaded).stroke;
  EXPECT_EQ(stroke.paintType, 2);
  EXPECT_EQ(stroke.patternScale, 50);
  EXPECT_EQ(stroke.gradientScale, 100);
  EXPECT_EQ(stroke.position, 1);
  // Size is not named, so it keeps the stroke's default of 3.
  EXPECT_EQ(stroke.size, 3);
}

TEST(PsdEffectsDescriptor, OnlyTheVersionsFailTheBlock) {
  // A third argument of 15 fails with the effects version error. A first argument of 1000 with no
  // items behind it still loads, so a count running past the items does not fail the block.
  EXPECT_EQ(psd_test::LoadLayerWithBlocks(EffectsDescriptor(0, {}, 15)).result, psd::kPsdBadEffectsVersion);
  EXPECT_EQ(psd_test::LoadLayerWithBlocks(EffectsDescriptor(1000, {})).result, psd::kPsdOk);
}

}  // namespace
