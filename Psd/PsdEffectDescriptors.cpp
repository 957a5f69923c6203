/*
 * Decodes the descriptor form of each layer effect (shadows, glows, satin, bevel, the three
 * overlays and stroke) into its effect struct. Each public reader first resets its struct to the
 * effect's defaults, then gives ReadPsdDescriptorItems a callback that runs once per item with the
 * item's key and value type. The callback sends a known key to a typed value reader that fills one
 * field, and passes over any other key by its type, so a key the descriptor leaves out keeps its
 * default. Text keys are matched with IsPsdTextKey before the switch on PsdKeyOf, and each reader
 * returns what ReadPsdDescriptorItems returns.
 */
#include "Psd/PsdDescriptor.h"
#include "Psd/PsdDescriptorValues.h"
#include "Psd/PsdEffectReaders.h"
#include "Psd/PsdError.h"

namespace psd {

namespace {

// Passes over a value of any type at depth kPsdItemDepth, so the cursor lands on the next item's
// key; every reader's default case uses it.
int Skip(std::uint32_t type, PsdCursor& cursor) { return SkipPsdDescriptorValue(type, cursor, kPsdItemDepth); }

// 'Clr ' sets a colour and its native colour alike.
int ReadBothColors(std::uint32_t type, PsdCursor& cursor, std::uint32_t& color, std::uint32_t& native) {
  // The read's result is returned unchanged to the item loop.
  const int result = ReadPsdColorValue(type, cursor, color);
  // native is copied after the read whatever the result was, so both fields always end up holding
  // the same value.
  native = color;
  return result;
}

// "phase" of a pattern overlay and a stroke: read, and the phase stays 0.
int PassOverPhase(std::uint32_t type, PsdCursor& cursor) {
  // The point goes into locals only so the cursor moves past it; both values are dropped here.
  std::int32_t x = 0, y = 0;
  return ReadPsdPointValue(type, cursor, x, y);
}

// Maps an enum id to the glow's source value; only the inner glow reads it (see the "glwS" case).
constexpr PsdEnumChoice kGlowSources[] = {{PsdKey("SrcC"), 0}, {PsdKey("SrcE"), 1}};
// Four-character styles map to 0..3; ReadBevelStyle adds 4 for a text id, which this table cannot
// hold.
constexpr PsdEnumChoice kBevelStyles[] = {
    {PsdKey("OtrB"), 0}, {PsdKey("InrB"), 1}, {PsdKey("Embs"), 2}, {PsdKey("PlEb"), 3}};
// Tables for ReadPsdEnumChoice: an enum id from the table is stored as its paired number.
constexpr PsdEnumChoice kBevelDirections[] = {{PsdKey("In  "), 0}, {PsdKey("Out "), 1}};
// The stroke position stored is 0 outside, 1 inside or 2 centre.
constexpr PsdEnumChoice kStrokePositions[] = {{PsdKey("OutF"), 0}, {PsdKey("InsF"), 1}, {PsdKey("CtrF"), 2}};
// The stroke's paint type stored here decides, in the "Scl " case, which scale field a later scale
// fills.
constexpr PsdEnumChoice kPaintTypes[] = {{PsdKey("SClr"), 0}, {PsdKey("GrFl"), 1}, {PsdKey("Ptrn"), 2}};

// Stores a number only when the id matches: "strokeEmboss" gives 4, and a table key gives its
// value, so "InrB" gives 1. Any other id leaves style at the default it already holds.
int ReadBevelStyle(std::uint32_t type, PsdCursor& cursor, std::int32_t& style) {
  PsdDescriptorId id;
  const int result = ReadPsdEnumValue(type, cursor, id);
  // The text form is checked by its whole name.
  if (id.text == "strokeEmboss") {
    style = 4;
  }
  for (const PsdEnumChoice& choice : kBevelStyles) {
    // Only an id with no text can match a four-character entry, so a text id never falls into the
    // table.
    if (id.text.empty() && id.key == choice.id) {
      style = choice.value;
    }
  }
  return result;
}

}  // namespace

// drop is true only for the drop shadow: that is the only case in which layerConceals is read. For
// the inner shadow, that key goes on to the switch.
int ReadPsdShadowDescriptor(PsdCursor& cursor, PsdShadowEffect& shadow, bool drop) {
  // Resetting first means a field missing from the descriptor keeps its default rather than older
  // contents.
  shadow = DefaultPsdShadow();
  return ReadPsdDescriptorItems(cursor, [&](const PsdDescriptorId& key, std::uint32_t type) {
    if (drop && IsPsdTextKey(key, "layerConceals")) {
      return ReadPsdBoolValue(type, cursor, shadow.layerConceals);
    }
    switch (PsdKeyOf(key)) {
      case PsdKey("enab"): return ReadPsdBoolValue(type, cursor, shadow.enabled);
      case PsdKey("Md  "): return ReadPsdEnumValue(type, cursor, ReadPsdBlendModeEnum, shadow.blendMode);
      case PsdKey("Clr "): return ReadBothColors(type, cursor, shadow.color, shadow.nativeColor);
      case PsdKey("Opct"): return ReadPsdOpacityValue(type, cursor, shadow.opacity);
      case PsdKey("lagl"): return ReadPsdIntValue(type, cursor, shadow.angle);
      case PsdKey("uglg"): return ReadPsdBoolValue(type, cursor, shadow.useGlobalLight);
      case PsdKey("Dstn"): return ReadPsdIntValue(type, cursor, shadow.distance);
      case PsdKey("Ckmt"): return ReadPsdIntValue(type, cursor, shadow.spread);
      case PsdKey("blur"): return ReadPsdIntValue(type, cursor, shadow.size);
      case PsdKey("TrnS"): return ReadPsdContourValue(type, cursor, shadow.contour);
      // AntA writes only the antiAlias flag inside the contour that TrnS fills.
      case PsdKey("AntA"): return ReadPsdBoolValue(type, cursor, shadow.contour.antiAlias);
      case PsdKey("Nose"): return ReadPsdIntValue(type, cursor, shadow.noise);
      default: return Skip(type, cursor);
    }
  });
}

// inner picks the default set and decides whether "glwS" is read.
int ReadPsdGlowDescriptor(PsdCursor& cursor, PsdGlowEffect& glow, bool inner) {
  glow = inner ? DefaultPsdInnerGlow() : DefaultPsdOuterGlow();
  return ReadPsdDescriptorItems(cursor, [&](const PsdDescriptorId& key, std::uint32_t type) {
    switch (PsdKeyOf(key)) {
      case PsdKey("enab"): return ReadPsdBoolValue(type, cursor, glow.enabled);
      case PsdKey("Md  "): return ReadPsdEnumValue(type, cursor, ReadPsdBlendModeEnum, glow.blendMode);
      case PsdKey("Opct"): return ReadPsdOpacityValue(type, cursor, glow.opacity);
      case PsdKey("Nose"): return ReadPsdIntValue(type, cursor, glow.noise);
      // usesGradient follows whichever of "Clr " and "Grad" comes last. For example, "Clr " then
      // "Grad" leaves 1.
      case PsdKey("Clr "): glow.usesGradient = 0; return ReadBothColors(type, cursor, glow.color, glow.nativeColor);
      case PsdKey("Grad"): glow.usesGradient = 1; return ReadPsdGradientValue(type, cursor, glow.gradient);
      case PsdKey("GlwT"): return ReadPsdEnumValue(type, cursor, ReadPsdTechniqueEnum, glow.technique);
      case PsdKey("glwS"):
        // The outer glow passes over a source value rather than storing it.
        return inner ? ReadPsdEnumChoice(type, cursor, kGlowSources, glow.source) : Skip(type, cursor);
      case PsdKey("Ckmt"): return ReadPsdIntValue(type, cursor, glow.spread);
      case PsdKey("blur"): return ReadPsdIntValue(type, cursor, glow.size);
      case PsdKey("TrnS"): return ReadPsdContourValue(type, cursor, glow.contour);
      case PsdKey("AntA"): return ReadPsdBoolValue(type, cursor, glow.contour.antiAlias);
      case PsdKey("Inpr"): return ReadPsdIntValue(type, cursor, glow.range);
      case PsdKey("ShdN"): return ReadPsdIntValue(type, cursor, glow.jitter);
      default: return Skip(type, cursor);
    }
  });
}

// Same pattern as the other readers; here "Clr " fills only color.
int ReadPsdSatinDescriptor(PsdCursor& cursor, PsdSatinEffect& satin) {
  satin = DefaultPsdSatin();
  return ReadPsdDescriptorItems(cursor, [&](const PsdDescriptorId& key, std::uint32_t type) {
    switch (PsdKeyOf(key)) {
      case PsdKey("enab"): return ReadPsdBoolValue(type, cursor, satin.enabled);
      case PsdKey("Md  "): return ReadPsdEnumValue(type, cursor, ReadPsdBlendModeEnum, satin.blendMode);
      case PsdKey("Clr "): return ReadPsdColorValue(type, cursor, satin.color);
      case PsdKey("Opct"): return ReadPsdOpacityValue(type, cursor, satin.opacity);
      case PsdKey("lagl"): return ReadPsdIntValue(type, cursor, satin.angle);
      case PsdKey("Dstn"): return ReadPsdIntValue(type, cursor, satin.distance);
      case PsdKey("blur"): return ReadPsdIntValue(type, cursor, satin.size);
      case PsdKey("MpgS"): return ReadPsdContourValue(type, cursor, satin.contour);
      case PsdKey("AntA"): return ReadPsdBoolValue(type, cursor, satin.contour.antiAlias);
      case PsdKey("Invr"): return ReadPsdBoolValue(type, cursor, satin.invert);
      default: return Skip(type, cursor);
    }
  });
}

// Reads more keys than any other effect. It has two contours: TrnS and antialiasGloss fill the
// gloss contour, while MpgS and AntA fill the shape contour. The text keys are tested before the
// switch.
int ReadPsdBevelDescriptor(PsdCursor& cursor, PsdBevelEffect& bevel) {
  bevel = DefaultPsdBevel();
  return ReadPsdDescriptorItems(cursor, [&](const PsdDescriptorId& key, std::uint32_t type) {
    if (IsPsdTextKey(key, "antialiasGloss")) {
      return ReadPsdBoolValue(type, cursor, bevel.glossContour.antiAlias);
    }
    if (IsPsdTextKey(key, "useShape")) {
      return ReadPsdBoolValue(type, cursor, bevel.useContour);
    }
    if (IsPsdTextKey(key, "useTexture")) {
      return ReadPsdBoolValue(type, cursor, bevel.useTexture);
    }
    if (IsPsdTextKey(key, "textureDepth")) {
      return ReadPsdIntValue(type, cursor, bevel.textureDepth);
    }
    if (IsPsdTextKey(key, "phase")) {
      // Unlike the overlay and the stroke, the bevel keeps its phase point.
      return ReadPsdPointValue(type, cursor, bevel.phaseX, bevel.phaseY);
    }
    switch (PsdKeyOf(key)) {
      case PsdKey("enab"): return ReadPsdBoolValue(type, cursor, bevel.enabled);
      // The style goes through ReadBevelStyle so that the "strokeEmboss" text id can be stored as
      // 4.
      case PsdKey("bvlS"): return ReadBevelStyle(type, cursor, bevel.style);
      case PsdKey("bvlT"): return ReadPsdEnumValue(type, cursor, ReadPsdTechniqueEnum, bevel.technique);
      case PsdKey("srgR"): return ReadPsdIntValue(type, cursor, bevel.depth);
      // The direction stored is 0 for "In  " and 1 for "Out ".
      case PsdKey("bvlD"): return ReadPsdEnumChoice(type, cursor, kBevelDirections, bevel.direction);
      case PsdKey("blur"): return ReadPsdIntValue(type, cursor, bevel.size);
      case PsdKey("Sftn"): return ReadPsdIntValue(type, cursor, bevel.soften);
      case PsdKey("lagl"): return ReadPsdIntValue(type, cursor, bevel.angle);
      case PsdKey("uglg"): return ReadPsdBoolValue(type, cursor, bevel.useGlobalLight);
      case PsdKey("Lald"): return ReadPsdIntValue(type, cursor, bevel.altitude);
      case PsdKey("TrnS"): return ReadPsdContourValue(type, cursor, bevel.glossContour);
      case PsdKey("hglM"): return ReadPsdEnumValue(type, cursor, ReadPsdBlendModeEnum, bevel.highlightBlendMode);
      case PsdKey("hglC"): return ReadBothColors(type, cursor, bevel.highlightColor, bevel.nativeHighlightColor);
      case PsdKey("hglO"): return ReadPsdOpacityValue(type, cursor, bevel.highlightOpacity);
      case PsdKey("sdwM"): return ReadPsdEnumValue(type, cursor, ReadPsdBlendModeEnum, bevel.shadowBlendMode);
      case PsdKey("sdwC"): return ReadBothColors(type, cursor, bevel.shadowColor, bevel.nativeShadowColor);
      case PsdKey("sdwO"): return ReadPsdOpacityValue(type, cursor, bevel.shadowOpacity);
      case PsdKey("MpgS"): return ReadPsdContourValue(type, cursor, bevel.contour);
      case PsdKey("AntA"): return ReadPsdBoolValue(type, cursor, bevel.contour.antiAlias);
      case PsdKey("Inpr"): return ReadPsdIntValue(type, cursor, bevel.contourRange);
      case PsdKey("Ptrn"): return ReadPsdPatternValue(type, cursor, bevel.texturePattern);
      case PsdKey("Scl "): return ReadPsdIntValue(type, cursor, bevel.textureScale);
      case PsdKey("InvT"): return ReadPsdBoolValue(type, cursor, bevel.invertTexture);
      case PsdKey("Algn"): return ReadPsdBoolValue(type, cursor, bevel.alignTexture);
      default: return Skip(type, cursor);
    }
  });
}

// Only four keys are read; every other value is passed over.
int ReadPsdColorOverlayDescriptor(PsdCursor& cursor, PsdColorOverlayEffect& overlay) {
  overlay = DefaultPsdColorOverlay();
  return ReadPsdDescriptorItems(cursor, [&](const PsdDescriptorId& key, std::uint32_t type) {
    switch (PsdKeyOf(key)) {
      case PsdKey("enab"): return ReadPsdBoolValue(type, cursor, overlay.enabled);
      case PsdKey("Md  "): return ReadPsdEnumValue(type, cursor, ReadPsdBlendModeEnum, overlay.blendMode);
      case PsdKey("Opct"): return ReadPsdOpacityValue(type, cursor, overlay.opacity);
      case PsdKey("Clr "): return ReadBothColors(type, cursor, overlay.color, overlay.nativeColor);
      default: return Skip(type, cursor);
    }
  });
}

// Gradient values reuse the shared readers; the offset is a point read into two ints.
int ReadPsdGradientOverlayDescriptor(PsdCursor& cursor, PsdGradientOverlayEffect& overlay) {
  overlay = DefaultPsdGradientOverlay();
  return ReadPsdDescriptorItems(cursor, [&](const PsdDescriptorId& key, std::uint32_t type) {
    switch (PsdKeyOf(key)) {
      case PsdKey("enab"): return ReadPsdBoolValue(type, cursor, overlay.enabled);
      case PsdKey("Md  "): return ReadPsdEnumValue(type, cursor, ReadPsdBlendModeEnum, overlay.blendMode);
      case PsdKey("Opct"): return ReadPsdOpacityValue(type, cursor, overlay.opacity);
      case PsdKey("Grad"): return ReadPsdGradientValue(type, cursor, overlay.gradient);
      case PsdKey("Rvrs"): return ReadPsdBoolValue(type, cursor, overlay.reverse);
      case PsdKey("Type"): return ReadPsdEnumValue(type, cursor, ReadPsdGradientTypeEnum, overlay.gradientType);
      case PsdKey("Algn"): return ReadPsdBoolValue(type, cursor, overlay.align);
      case PsdKey("Angl"): return ReadPsdIntValue(type, cursor, overlay.angle);
      case PsdKey("Scl "): return ReadPsdIntValue(type, cursor, overlay.scale);
      case PsdKey("Ofst"): return ReadPsdPointValue(type, cursor, overlay.offsetX, overlay.offsetY);
      default: return Skip(type, cursor);
    }
  });
}

// Phase is read and dropped, so the overlay's phase stays at its default.
int ReadPsdPatternOverlayDescriptor(PsdCursor& cursor, PsdPatternOverlayEffect& overlay) {
  overlay = DefaultPsdPatternOverlay();
  return ReadPsdDescriptorItems(cursor, [&](const PsdDescriptorId& key, std::uint32_t type) {
    if (IsPsdTextKey(key, "phase")) {
      return PassOverPhase(type, cursor);
    }
    switch (PsdKeyOf(key)) {
      case PsdKey("enab"): return ReadPsdBoolValue(type, cursor, overlay.enabled);
      case PsdKey("Md  "): return ReadPsdEnumValue(type, cursor, ReadPsdBlendModeEnum, overlay.blendMode);
      case PsdKey("Opct"): return ReadPsdOpacityValue(type, cursor, overlay.opacity);
      case PsdKey("Scl "): return ReadPsdIntValue(type, cursor, overlay.scale);
      case PsdKey("Algn"): return ReadPsdBoolValue(type, cursor, overlay.align);
      case PsdKey("Ptrn"): return ReadPsdPatternValue(type, cursor, overlay.pattern);
      default: return Skip(type, cursor);
    }
  });
}

// Like the other readers, except that where the scale goes depends on the paint type already read.
int ReadPsdStrokeDescriptor(PsdCursor& cursor, PsdStrokeEffect& stroke) {
  stroke = DefaultPsdStroke();
  return ReadPsdDescriptorItems(cursor, [&](const PsdDescriptorId& key, std::uint32_t type) {
    // The point is passed over by reading it, the same as for the pattern overlay.
    if (IsPsdTextKey(key, "phase")) {
      return PassOverPhase(type, cursor);
    }
    switch (PsdKeyOf(key)) {
      case PsdKey("enab"): return ReadPsdBoolValue(type, cursor, stroke.enabled);
      case PsdKey("Sz  "): return ReadPsdIntValue(type, cursor, stroke.size);
      case PsdKey("Styl"): return ReadPsdEnumChoice(type, cursor, kStrokePositions, stroke.position);
      case PsdKey("Md  "): return ReadPsdEnumValue(type, cursor, ReadPsdBlendModeEnum, stroke.blendMode);
      case PsdKey("Opct"): return ReadPsdOpacityValue(type, cursor, stroke.opacity);
      case PsdKey("PntT"): return ReadPsdEnumChoice(type, cursor, kPaintTypes, stroke.paintType);
      case PsdKey("Clr "): return ReadPsdColorValue(type, cursor, stroke.color);
      case PsdKey("Grad"): return ReadPsdGradientValue(type, cursor, stroke.gradient);
      case PsdKey("Rvrs"): return ReadPsdBoolValue(type, cursor, stroke.reverse);
      case PsdKey("Type"): return ReadPsdEnumValue(type, cursor, ReadPsdGradientTypeEnum, stroke.gradientType);
      case PsdKey("Algn"): return ReadPsdBoolValue(type, cursor, stroke.align);
      case PsdKey("Angl"): return ReadPsdIntValue(type, cursor, stroke.angle);
      case PsdKey("Ofst"): return ReadPsdPointValue(type, cursor, stroke.offsetX, stroke.offsetY);
      case PsdKey("Ptrn"): return ReadPsdPatternValue(type, cursor, stroke.pattern);
      case PsdKey("Lnkd"): return ReadPsdBoolValue(type, cursor, stroke.linked);
      case PsdKey("Scl "): {
        // The scale belongs to the paint the stroke uses.
        std::int32_t dropped = 0;
        // The target is chosen when "Scl " arrives, so "PntT" must come earlier to take effect.
        // For example, "PntT" "Ptrn" sets paintType 2, and a later scale goes to patternScale.
        // Type 0, or a value read before any "PntT", goes to the local dropped and is lost.
        std::int32_t& scale = stroke.paintType == 1   ? stroke.gradientScale
                              : stroke.paintType == 2 ? stroke.patternScale
                                                      : dropped;
        return ReadPsdIntValue(type, cursor, scale);
      }
      default: return Skip(type, cursor);
    }
  });
}

}  // namespace psd
