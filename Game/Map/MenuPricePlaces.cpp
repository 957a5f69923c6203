/*
 * Places a tower menu's price beside its icon. PriceShape joins the glyph boxes into one,
 * PricePlate pads that by the margin, and PriceOffset slides the plate's middle out along a
 * leaning ray until it touches the icon's box. It rejects any place where NearestGlyphGap finds
 * the nearest glyph too far.
 */
#include "Game/Map/MenuPricePlaces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

MenuPriceShape PriceShape(std::vector<MenuBox> glyphs) {
  MenuPriceShape shape{std::move(glyphs), {}};
  for (std::size_t i = 0; i < shape.glyphs.size(); ++i)
    shape.whole = i == 0 ? shape.glyphs[i] : shape.whole.joined(shape.glyphs[i]);
  return shape;
}

MenuBox PricePlate(const MenuPriceShape& price) {
  const MenuBox& whole = price.whole;
  return {whole.left - kPricePlateMargin, whole.top - kPricePlateMargin, whole.right + kPricePlateMargin,
          whole.bottom + kPricePlateMargin};
}

float NearestGlyphGap(const MenuPriceShape& price, MenuPoint iconHalf, MenuPoint offset) {
  const MenuBox icon = MenuBox::Around({0.0f, 0.0f}, iconHalf.x, iconHalf.y);
  float nearest = std::numeric_limits<float>::max();
  for (const MenuBox& glyph : price.glyphs)
    nearest = std::min(nearest, icon.gapTo({glyph.left + offset.x, glyph.top + offset.y, glyph.right + offset.x,
                                            glyph.bottom + offset.y}));
  return nearest;
}

// The plate's middle goes out along the leaning ray until the plate stands
// clear of the icon's box across one axis or the other.
std::optional<MenuPoint> PriceOffset(const MenuPriceShape& price, MenuPoint iconHalf, float rayDegrees, float lean) {
  if (price.glyphs.empty()) return std::nullopt;
  const MenuPoint direction = PointOnMenuRing(0.0f, 0.0f, rayDegrees + lean, 1.0f);
  const MenuBox plate = PricePlate(price);
  const float halfWidth = (plate.right - plate.left) * 0.5f;
  const float halfHeight = (plate.bottom - plate.top) * 0.5f;
  float distance = std::numeric_limits<float>::max();
  // The ray leaves the icon-grown-by-plate box through whichever side it meets first, and
  // near-zero components are skipped so they are never divided by. For example, direction (0.6,
  // 0.8), icon half (20, 20) and plate half (15, 10) give 35/0.6≈58.3 and 30/0.8=37.5, so the
  // distance is 37.5.
  if (std::abs(direction.x) > 1e-4f) distance = std::min(distance, (iconHalf.x + halfWidth) / std::abs(direction.x));
  if (std::abs(direction.y) > 1e-4f) distance = std::min(distance, (iconHalf.y + halfHeight) / std::abs(direction.y));
  const MenuPoint middle{(plate.left + plate.right) * 0.5f, (plate.top + plate.bottom) * 0.5f};
  // Subtracting the plate's middle turns the plate-centre point into the point the price is drawn
  // at.
  const MenuPoint offset{direction.x * distance - middle.x, direction.y * distance - middle.y};
  if (NearestGlyphGap(price, iconHalf, offset) > kPriceMostGap) return std::nullopt;
  return offset;
}
