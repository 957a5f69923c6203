#pragma once

#include <array>
#include <optional>
#include <vector>

#include "Game/Map/KpTowerMenuLayout.h"

// A price stands on a dark plate that reaches this far past its glyphs and
// their rims, and touches its own icon.
inline constexpr float kPricePlateMargin = 3.0f;
// A price stands outward from its own icon, on the ray from the menu's
// centre through the icon or leaning off it by at most this much, so that
// a reader takes it for that icon's and no other's.
inline constexpr float kPriceMostLean = 30.0f;
// Its nearest glyph stands at most this far from the icon's edge.
inline constexpr float kPriceMostGap = 10.0f;

// The leans a price may take off its ray, in degrees, nearest the ray first:
// a step under the most, which float rounding never carries past it.
inline constexpr std::array<float, 7> kPriceLeans = {0.0f, -10.0f, 10.0f, -20.0f, 20.0f, -28.0f, 28.0f};

// A price as it is drawn: the box of each glyph and image, from the point
// the price is drawn at, and the box holding them all.
struct MenuPriceShape {
  std::vector<MenuBox> glyphs;
  MenuBox whole;
};
MenuPriceShape PriceShape(std::vector<MenuBox> glyphs);

// The plate the price is drawn on, from the point the price is drawn at.
MenuBox PricePlate(const MenuPriceShape& price);

// Where a price stands from its icon's centre when it leans that many
// degrees off the outward ray at rayDegrees: as near as keeps its plate off
// the icon, touching it. None when its nearest glyph would stand further
// than kPriceMostGap from the icon's edge.
std::optional<MenuPoint> PriceOffset(const MenuPriceShape& price, MenuPoint iconHalf, float rayDegrees, float lean);

// The shortest distance from the icon's box to any glyph of the price drawn
// at offset from the icon's centre.
float NearestGlyphGap(const MenuPriceShape& price, MenuPoint iconHalf, MenuPoint offset);
