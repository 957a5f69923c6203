#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "tools/art/Layout.h"
#include "tools/art/Paint.h"

// The pieces the screens are built from. The game draws every text in white,
// so texts sit on dark night wells; parchment, ink and amber frame them.
namespace art {

// A rectangle of the 1024 x 768 design area.
struct Box {
  int x, y, width, height;
  double CentreX() const { return x + width / 2.0; }
  double CentreY() const { return y + height / 2.0; }
};

// Drawings given in design coordinates, placed in a cell at box: a picture
// trimmed to what it shows, a picture keeping the whole box (buttons), a
// rectangle without pixels (text boxes, button places).
void AddImage(Layout& layout, std::string name, Box box, const Drawing& draw);
void AddButtonImage(Layout& layout, std::string name, Box box, const Drawing& draw);
void AddBox(Layout& layout, std::string name, Box box);

// The night deepening down the whole design area, behind every menu screen
// and, beside them, the side strips.
void NightGradient(cairo_t* cr);
// The episode select's night: deepening to a dusk glow on the horizon and
// dark again below it, where the marsh of that screen lies.
void HorizonSky(cairo_t* cr);
// The dark marsh under that sky, whose top meets the design area's left
// and right edges at these heights.
Rgb NightMarsh();
constexpr double kMarshTopAtLeft = 600;
constexpr double kMarshTopAtRight = 590;
// The night with lamps far off along the road.
void NightSky(cairo_t* cr);
// An ink-edged parchment frame round a dark well, with a soft shadow below
// and right of it (keep 12 pixels of room there).
void Panel(cairo_t* cr, Box box, Rgb well = palette::kNightBlue);
// A ribbon across box whose ends fold back behind it in swallow tails.
void Ribbon(cairo_t* cr, Box box, Rgb colour, double tail);
// A thin parchment rule with a lantern diamond in its middle.
void Rule(cairo_t* cr, double x1, double x2, double y);
// A dark well for the player's gem count, an ember crystal at its left end;
// the count goes right of the crystal.
void GemsWell(cairo_t* cr, Box box);
// A rounded amber button filling box; lit is its pressed or current state.
void AmberPlate(cairo_t* cr, Box box, bool lit);
// The ink glyph of a round button, drawn about (cx, cy) within radius r.
using Glyph = std::function<void(cairo_t*, double cx, double cy, double r)>;
// A round amber button filling box, its glyph in ink.
void AmberDisc(cairo_t* cr, Box box, bool lit, const Glyph& glyph);
// A tab standing on the lower edge of box; lit is the selected or hovered one.
void Tab(cairo_t* cr, Box box, bool lit);

// Glyphs.
void TickGlyph(cairo_t* cr, double cx, double cy, double r);
void BackGlyph(cairo_t* cr, double cx, double cy, double r);
void RestartGlyph(cairo_t* cr, double cx, double cy, double r);
void ListGlyph(cairo_t* cr, double cx, double cy, double r);
void PauseGlyph(cairo_t* cr, double cx, double cy, double r);
void PlayGlyph(cairo_t* cr, double cx, double cy, double r);
void FastGlyph(cairo_t* cr, double cx, double cy, double r);
void GearGlyph(cairo_t* cr, double cx, double cy, double r);
// The Workshop's hammer, on every button that opens it.
void WorkshopGlyph(cairo_t* cr, double cx, double cy, double r);

}  // namespace art
