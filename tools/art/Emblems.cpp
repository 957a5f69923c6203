/*
 * Draws the small emblems the menus and screens share, with Cairo. Most drawing functions begin a
 * new path, either directly or through Circle, then fill or stroke it, so callers can stack them
 * in any order on one context. Medallion is the ground that SpellFace and TowerIcon draw on.
 * TowerIcon clips the portrait inside a save and restore pair, so the clip is gone before the tier
 * badge is drawn. FindTower searches the tower sheets by name.
 */
#include "tools/art/Emblems.h"

#include <algorithm>
#include <cmath>

namespace art {

using namespace palette;

// Starting a new path discards anything left open, so the circle never joins earlier segments.
void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

// For size 70, c = 35: the ink disc reaches radius 34, the parchment covers up to 31.5, and the
// 2.5-wide rim stroke spans 30.25 to 32.75, leaving a thin ink edge outside it.
void Medallion(cairo_t* cr, double size, Rgb rim) {
  const double c = size / 2;
  Circle(cr, c, c, c - 1);
  SetColour(cr, kInk);
  cairo_fill(cr);
  Circle(cr, c, c, c - 3.5);
  Solid(cr, kParchment);
  Circle(cr, c, c, c - 3.5);
  cairo_set_line_width(cr, 2.5);
  SetColour(cr, rim);
  cairo_stroke(cr);
}

void Coin(cairo_t* cr, double cx, double cy, double r) {
  Circle(cr, cx, cy, r);
  Solid(cr, kCoin);
  Circle(cr, cx, cy, r * 0.6);
  // The ring is 15% of the radius but never thinner than 1, so a coin of r = 4 gets a ring of 1
  // rather than 0.6.
  cairo_set_line_width(cr, std::max(1.0, r * 0.15));
  SetColour(cr, Shade(kCoin, -0.35));
  cairo_stroke(cr);
}

void Gem(cairo_t* cr, double cx, double cy, double r) {
  // The glow reaches 1.4 r, past the crystal's points at r, so it shows around the stone.
  Glow(cr, cx, cy, r * 1.4, kEmber, 0.5);
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - r);
  cairo_line_to(cr, cx + r * 0.75, cy - r * 0.2);
  cairo_line_to(cr, cx, cy + r);
  cairo_line_to(cr, cx - r * 0.75, cy - r * 0.2);
  cairo_close_path(cr);
  Solid(cr, kEmber);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - r * 0.75, cy - r * 0.2);
  cairo_line_to(cr, cx + r * 0.75, cy - r * 0.2);
  cairo_set_line_width(cr, 1);
  SetColour(cr, kOutline, 0.5);
  cairo_stroke(cr);
}

void Star(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Ten vertices 36° apart, starting straight up, alternate between radius r on even i and 0.45
    // r on odd i, giving five points.
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double rr = i % 2 ? r * 0.45 : r;
    cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
  }
  cairo_close_path(cr);
  Solid(cr, colour);
}

void Chevron(cairo_t* cr, double cx, double cy, double w, Rgb colour) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w, cy + w * 0.45);
  cairo_line_to(cr, cx, cy - w * 0.45);
  cairo_line_to(cr, cx + w, cy + w * 0.45);
  cairo_line_to(cr, cx + w * 0.6, cy + w * 0.75);
  cairo_line_to(cr, cx, cy + w * 0.1);
  cairo_line_to(cr, cx - w * 0.6, cy + w * 0.75);
  cairo_close_path(cr);
  Solid(cr, colour);
}

void TierChevrons(cairo_t* cr, double cx, double cy, double w, double pitch, int tier, Rgb colour) {
  // Each chevron is offset by (i - (tier - 1) / 2) * pitch, which centres the stack on cy. Tier 3
  // gives -pitch, 0, +pitch and tier 2 gives ±pitch / 2. A tier of 0 or less draws nothing.
  for (int i = 0; i < tier; ++i) Chevron(cr, cx, cy + (i - (tier - 1) * 0.5) * pitch, w, colour);
}

void Flame(cairo_t* cr, double cx, double cy, double h, Rgb outer, Rgb inner) {
  // Layer 1 is the same outline scaled to 0.55 about (cx, cy), filled over the outer flame. The
  // tip sits at cy - h * s and the base at cy + 0.5 h * s.
  for (int layer = 0; layer < 2; ++layer) {
    const double s = layer ? 0.55 : 1.0;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - h * s);
    cairo_curve_to(cr, cx + h * 0.55 * s, cy - h * 0.3 * s, cx + h * 0.45 * s, cy + h * 0.5 * s, cx, cy + h * 0.5 * s);
    cairo_curve_to(cr, cx - h * 0.45 * s, cy + h * 0.5 * s, cx - h * 0.55 * s, cy - h * 0.3 * s, cx, cy - h * s);
    if (layer) {
      SetColour(cr, inner);
      cairo_fill(cr);
    } else {
      Solid(cr, outer);
    }
  }
}

void Hammer(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.6);
  cairo_new_path(cr);
  // The handle spans -0.2 s to 0.7 s and the head -0.5 s to -0.12 s. The head is drawn second, so
  // its iron covers the handle's top.
  RoundedRect(cr, -s * 0.12, -s * 0.2, s * 0.24, s * 0.9, s * 0.08);
  Solid(cr, kWood);
  cairo_new_path(cr);
  RoundedRect(cr, -s * 0.45, -s * 0.5, s * 0.9, s * 0.38, s * 0.08);
  Solid(cr, kIron);
  cairo_restore(cr);
}

void SpellFace(cairo_t* cr, const std::string& spell) {
  // Drawn in fixed 70 x 70 coordinates; for other sizes the caller scales the context. Any
  // unmatched name falls through to the hearth picture.
  Medallion(cr, 70, kCoin);
  if (spell == "flare") {
    Glow(cr, 35, 35, 26, kLanternCore, 0.9);
    Star(cr, 35, 35, 16, kLanternLight);
  } else if (spell == "ember") {
    for (int i = 0; i < 3; ++i) Flame(cr, 22 + i * 13, 34 + (i % 2) * 6, 12, kFire, kFireLight);
  } else if (spell == "still") {
    for (int i = 0; i < 3; ++i) {
      cairo_new_path(cr);
      Ellipse(cr, 35, 38, 8 + i * 7, (8 + i * 7) * 0.55);
      cairo_set_line_width(cr, 3);
      SetColour(cr, Hex(0x3F8FD0));
      cairo_stroke(cr);
    }
  } else if (spell == "mist") {
    for (int i = 0; i < 4; ++i) {
      cairo_new_path(cr);
      Ellipse(cr, 22 + i * 9, 36 + (i % 2) * 5, 11, 8);
      Flat(cr, Hex(0x8FA88C));
    }
  } else {
    Glow(cr, 35, 40, 22, kFire, 0.7);
    Hammer(cr, 35, 36, 30);
  }
}

const TowerDesign& FindTower(const std::string& name) {
  for (const TowerSheet& sheet : TowerSheets())
    for (const TowerDesign& tower : sheet.towers)
      if (tower.name == name) return tower;
  // The fallback needs at least one sheet holding a tower.
  return TowerSheets().front().towers.front();
}

namespace {

// A small disc on the medallion's rim: chevrons for a tier, a star for a
// mastery.
void TierBadge(cairo_t* cr, double size, int tier) {
  // For size 144, the centre is at (115.2, 115.2) and the radius is 23.04, on the lower right of
  // the rim.
  const double cx = size * 0.8, cy = size * 0.8, r = size * 0.16;
  Circle(cr, cx, cy, r);
  SetColour(cr, kNightBlue);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  SetColour(cr, kCoin);
  cairo_stroke(cr);
  if (tier == 4) {
    Star(cr, cx, cy, r * 0.72, kCoin);
    return;
  }
  TierChevrons(cr, cx, cy - r * 0.1, r * 0.5, r * 0.38, tier, kCoin);
}

}  // namespace

void TowerIcon(cairo_t* cr, double size, const TowerDesign& tower) {
  Medallion(cr, size);
  cairo_save(cr);
  // The clip radius of size / 2 - 5 lies inside the rim, whose stroke ends at size / 2 - 2.25, so
  // the portrait never covers it.
  Circle(cr, size / 2, size / 2, size / 2 - 5);
  cairo_clip(cr);
  Glow(cr, size / 2, size * 0.4, size * 0.32, kLantern, 0.3);
  DrawTowerPortrait(cr, tower, size / 2, size * 0.9, size * 0.8);
  cairo_restore(cr);
  // Tier 1 gets no badge. Tiers 2 and 3 get chevrons, and tier 4 gets a star.
  if (tower.tier > 1) TierBadge(cr, size, tower.tier);
}

}  // namespace art
