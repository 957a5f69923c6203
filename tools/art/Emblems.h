#pragma once

#include <cairo.h>

#include <string>

#include "tools/art/Paint.h"
#include "tools/art/Towers.h"

// Small pictures that the menus, the spell buttons and the screens share.
namespace art {

// A new path holding one circle.
void Circle(cairo_t* cr, double cx, double cy, double r);
// A parchment disc with an ink rim filling a size x size cell: the ground of
// every menu icon.
void Medallion(cairo_t* cr, double size, Rgb rim = palette::kBrass);
void Coin(cairo_t* cr, double cx, double cy, double r);
// An ember crystal with its glow.
void Gem(cairo_t* cr, double cx, double cy, double r);
void Star(cairo_t* cr, double cx, double cy, double r, Rgb colour);
void Chevron(cairo_t* cr, double cx, double cy, double w, Rgb colour);
// A tier's mark wherever it shows, the tower menu's upgrade and the badge
// of the cards and the workshop alike: one chevron per numeral, two for II
// and three for III, stacked about (cx, cy).
void TierChevrons(cairo_t* cr, double cx, double cy, double w, double pitch, int tier, Rgb colour);
void Flame(cairo_t* cr, double cx, double cy, double h, Rgb outer, Rgb inner);
void Hammer(cairo_t* cr, double cx, double cy, double s);
// A spell button's face in a 70 x 70 cell, by the spell's picture name
// ("flare", "ember", "still", "mist", "hearth").
void SpellFace(cairo_t* cr, const std::string& spell);
// The tower's portrait on a medallion filling a size x size cell, with a
// badge for its tier.
void TowerIcon(cairo_t* cr, double size, const TowerDesign& tower);
// The tower of that layout group; the first tower for an unknown name.
const TowerDesign& FindTower(const std::string& name);

}  // namespace art
