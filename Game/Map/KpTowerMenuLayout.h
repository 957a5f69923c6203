#pragma once

#include <string_view>
#include <vector>

#include "Core/Base/MathPoint4.h"
#include "Core/Base/WString.h"

class AttributedString;

// The menu's angles turn into radians with this factor wherever it draws or
// hit-tests, so an item is hit where it is drawn.
inline constexpr float kMenuDegreesToRadians = 3.14f / 180.0f;

// A point of the tower menu, in map coordinates.
struct MenuPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// A rectangle of the tower menu, in map units.
struct MenuBox {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  static MenuBox Around(MenuPoint centre, float halfWidth, float halfHeight);
  bool overlaps(const MenuBox& other) const;
  // The smallest box holding both.
  MenuBox joined(const MenuBox& other) const;
  // The shortest distance between the two; 0 where they touch or overlap.
  float gapTo(const MenuBox& other) const;
};

// The prices stand on the map's ground, pale chalk as often as dark marsh:
// each glyph is drawn on a dark rim this wide.
inline constexpr float kPriceRimWidth = 2.0f;

// What the price's glyphs and images cover with their rims, from the point
// it is drawn at, as it is laid out now.
std::vector<MenuBox> PriceGlyphBoxes(const AttributedString& price);

// What a price label of the menu shows, and in which colour.
struct MenuPriceLabel {
  base::WString text;
  math::Point4 colour;
};

// The point at that angle and distance from the centre: 0 degrees points
// down, 90 right, 180 up, 270 left; an angle and the same angle a turn on
// give the same point.
MenuPoint PointOnMenuRing(float centreX, float centreY, float degrees, float distance);

// The key of the map's ability icons that an addon of a prototype shows,
// null for an addon without one. The sheets' short names ("fsplash",
// "boost", "gold", "tele", "aim", "star1") and the icons' own names are both
// understood.
const char* AbilityIconKey(std::string_view addon);

// Half the width of an ability mark, a small badge on the icon's rim, when
// its picture is missing, and how far its centre stands from the icon's.
inline constexpr float kAbilityMarkHalf = 13.0f;
inline constexpr float kAbilityMarkDistance = 35.0f;

// Where the index-th of count ability marks stands from the icon of an item
// at that angle on its ring: spread evenly over the half of the icon's rim
// that faces the ring's centre, away from its price; under the icon of an
// item straight above the centre, from lower left to lower right.
MenuPoint AbilityMarkOffset(int index, int count, float itemAngle);
// Whether an item at that angle, below the ring's centre, shows its marks
// above its icon.
bool AbilityMarksAbove(float itemAngle);
