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

float NearestGlyphGap(const MenuPriceShape& price, MenuPoint iconHalf, MenuPoint offset) {
  const MenuBox icon = MenuBox::Around({0.0f, 0.0f}, iconHalf.x, iconHalf.y);
  float nearest = std::numeric_limits<float>::max();
  for (const MenuBox& glyph : price.glyphs)
    nearest = std::min(nearest, icon.gapTo({glyph.left + offset.x, glyph.top + offset.y, glyph.right + offset.x,
                                            glyph.bottom + offset.y}));
  return nearest;
}

// The price's middle goes out along the leaning ray until the box of all
// its glyphs stands clear of the icon's box across one axis or the other.
std::optional<MenuPoint> PriceOffset(const MenuPriceShape& price, MenuPoint iconHalf, float rayDegrees, float lean) {
  if (price.glyphs.empty()) return std::nullopt;
  const MenuPoint direction = PointOnMenuRing(0.0f, 0.0f, rayDegrees + lean, 1.0f);
  const float halfWidth = (price.whole.right - price.whole.left) * 0.5f;
  const float halfHeight = (price.whole.bottom - price.whole.top) * 0.5f;
  float distance = std::numeric_limits<float>::max();
  if (std::abs(direction.x) > 1e-4f)
    distance = std::min(distance, (iconHalf.x + halfWidth + kPriceLeastGap) / std::abs(direction.x));
  if (std::abs(direction.y) > 1e-4f)
    distance = std::min(distance, (iconHalf.y + halfHeight + kPriceLeastGap) / std::abs(direction.y));
  const MenuPoint middle{(price.whole.left + price.whole.right) * 0.5f, (price.whole.top + price.whole.bottom) * 0.5f};
  const MenuPoint offset{direction.x * distance - middle.x, direction.y * distance - middle.y};
  if (NearestGlyphGap(price, iconHalf, offset) > kPriceMostGap) return std::nullopt;
  return offset;
}
