/*
 * Builds the level-select screen's layers: a full-screen background, the gems well, the corner
 * masks, the back, upgrade and hardcore buttons, the title and gems text boxes, and one sample of
 * each plate, star plate, badge and tab. AddLevelSelectLayout only registers drawings; each lambda
 * uses constexpr boxes or captures its box by value, so it can run later on any thread. Every
 * helper draws in layout coordinates taken from the box it is given, so the same box places both
 * the layer and its picture.
 */
#include <cmath>
#include <string>

#include "tools/art/Emblems.h"
#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"

namespace art {

namespace {

using namespace palette;

// The game lays the plates out itself: rows of seven, 125 apart, from
// (80, 220); a plate is 110 square, its stars hang 16 below it.
constexpr int kPlate = 110;
// The Background layer draws this panel and a rule from x 200 to 824 at y 648.
constexpr Box kPanel{40, 180, 944, 450};
constexpr Box kTitle{112, 30, 800, 100};
// The tabs stand on the panel's upper band; the game puts the first at x 300.
constexpr Box kTab{205, 130, 190, 66};
// The two round buttons sit in the bottom corners, 40 in from each side: 888 + 96 = 984 = 1024 -
// 40.
constexpr Box kBack{40, 656, 96, 96}, kUpgrade{888, 656, 96, 96};
// Where the game puts the hardcore buttons.
constexpr Box kHardcore{857, 448, 120, 120};
// The gems text box (450 to 620) lies inside the well (392 to 632).
constexpr Box kGemsWell{392, 670, 240, 68};
constexpr Box kGemsText{450, 676, 170, 56};
// Only the sizes of these three boxes are used; their places are worked out from the sample plates
// in AddLevelSelectLayout.
constexpr Box kStarsPlate{0, 0, 86, 32};
constexpr Box kStar{0, 0, 24, 24};
constexpr Box kNew{0, 0, 88, 36};

// The shackle is the upper half circle from angle π to 2π, stroked twice on the same arc: a thick
// outline stroke, then a thinner metal one over it. Its ends at cy - 0.1s dip 0.02s into the body,
// which starts at cy - 0.12s, so no gap shows.
void Padlock(cairo_t* cr, double cx, double cy, double s, Rgb metal) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - s * 0.1, s * 0.32, M_PI, 2 * M_PI);
  cairo_set_line_width(cr, s * 0.12);
  SetColour(cr, kOutline);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - s * 0.1, s * 0.32, M_PI, 2 * M_PI);
  cairo_set_line_width(cr, s * 0.07);
  SetColour(cr, Shade(metal, 0.3));
  cairo_stroke(cr);
  cairo_new_path(cr);
  RoundedRect(cr, cx - s * 0.45, cy - s * 0.12, s * 0.9, s * 0.66, s * 0.1);
  Solid(cr, metal);
  Circle(cr, cx, cy + s * 0.16, s * 0.08);
  SetColour(cr, kOutline);
  cairo_fill(cr);
}

// A Dusk-kin mask: moth wings round a pale face with glowing eyes.
void DuskMask(cairo_t* cr, double cx, double cy, double s, bool awake) {
  // side runs -1 then +1, mirroring one closed wing path from the centre out and back on each
  // side.
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx + side * s * 0.9, cy - s * 0.9, cx + side * s * 1.1, cy - s * 0.1, cx + side * s * 0.75,
                   cy + s * 0.35);
    cairo_curve_to(cr, cx + side * s * 0.5, cy + s * 0.55, cx + side * s * 0.2, cy + s * 0.3, cx, cy);
    Solid(cr, awake ? kDusk : Shade(kDusk, -0.45));
  }
  cairo_new_path(cr);
  // The face comes after the wings so that it covers their roots at the centre.
  Ellipse(cr, cx, cy + s * 0.05, s * 0.32, s * 0.42);
  Solid(cr, awake ? kChalkLight : Shade(kChalk, -0.45));
  Eyes(cr, cx - s * 0.13, cx + s * 0.13, cy - s * 0.02, s * 0.1, awake ? kEyes : Shade(kEyes, -0.6));
}

void Background(cairo_t* cr) {
  NightSky(cr);
  Panel(cr, kPanel);
  Rule(cr, 200, 824, 648);
}

// A square plate; the game writes the level's number on its face.
void LevelPlate(cairo_t* cr, Box box, Rgb face, Rgb rim, double glow) {
  // Three nested rounded rectangles: an ink border inset 2, the rim inset 3 more, and the well
  // inset 11. For a 110 plate that gives 106, 100 and 84 pixels.
  const double x = box.x + 2, y = box.y + 2, w = box.width - 4, h = box.height - 4;
  cairo_new_path(cr);
  RoundedRect(cr, x, y, w, h, 18);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, 15);
  Solid(cr, rim);
  cairo_new_path(cr);
  RoundedRect(cr, x + 11, y + 11, w - 22, h - 22, 10);
  // The gradient spans the whole plate height, y to y + h, so the well shows only its middle part.
  cairo_pattern_t* well = cairo_pattern_create_linear(0, y, 0, y + h);
  const Rgb top = Shade(face, 0.15), bottom = Shade(face, -0.45);
  cairo_pattern_add_color_stop_rgb(well, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(well, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, well);
  // fill_preserve keeps the well's path for the outline stroke; cairo holds its own reference to
  // the pattern, so it can be destroyed here.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(well);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kOutline, 0.8);
  cairo_stroke(cr);
  // Locked and complete plates pass 0 and get no glow.
  if (glow > 0) Glow(cr, box.CentreX(), box.CentreY(), w * 0.45, kLanternLight, glow);
}

void SuperPlate(cairo_t* cr, Box box) {
  LevelPlate(cr, box, Shade(kFire, -0.25), kCoin, 0.35);
  Glow(cr, box.CentreX(), box.CentreY() - 6, 40, kLanternCore, 0.6);
  Flame(cr, box.CentreX(), box.CentreY() + 18, 46, kFireLight, kLanternCore);
}

void LockedPlate(cairo_t* cr, Box box) {
  LevelPlate(cr, box, kNightLight, kIron, 0);
  Padlock(cr, box.CentreX(), box.CentreY() - 2, 44, Shade(kStone, -0.1));
}

void StarsPlate(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  // A radius of half the height gives the plate round ends.
  RoundedRect(cr, box.x + 1, box.y + 1, box.width - 2, box.height - 2, (box.height - 2) / 2.0);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 3, box.y + 3, box.width - 6, box.height - 6, (box.height - 6) / 2.0);
  Flat(cr, kNight);
  // Sockets for the stars the plate may earn.
  for (int k = 0; k < 3; ++k) Star(cr, box.x + 16 + 27 * k, box.y + box.height / 2.0, 10, Shade(kNightLight, -0.2));
}

void NewBadge(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 1, box.y + 1, box.width - 2, box.height - 2, 12);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 3, box.y + 3, box.width - 6, box.height - 6, 10);
  Solid(cr, Shade(kFire, -0.35));
}

void HardcoreButton(cairo_t* cr, Box box, bool open) {
  // For the 120 hardcore box r is 58: an ink disc of 58, then a face of 54.
  const double cx = box.CentreX(), cy = box.CentreY(), r = box.width / 2.0 - 2;
  Circle(cr, cx, cy, r);
  SetColour(cr, kInk);
  cairo_fill(cr);
  Circle(cr, cx, cy, r - 4);
  Solid(cr, open ? Shade(kDusk, -0.2) : Shade(kNight, 0.05));
  if (open) Glow(cr, cx, cy, r * 0.9, kDuskLight, 0.6);
  DuskMask(cr, cx, cy - r * 0.08, r * 0.62, open);
  // Only the closed button carries a padlock, low on its right.
  if (!open) Padlock(cr, cx + r * 0.42, cy + r * 0.45, r * 0.5, kBrass);
}

void Skulls(cairo_t* cr) {
  // 120 + 904 = 1024, so the two masks mirror each other about the screen's middle.
  for (double cx : {120.0, 904.0}) {
    Glow(cr, cx, 80, 70, kDuskLight, 0.5);
    DuskMask(cr, cx, 80, 52, true);
  }
}

// Columns 0 to 3 give x 80, 205, 330 and 455, the game's own spacing of 125.
Box PlateAt(int column) { return {80 + 125 * column, 220, kPlate, kPlate}; }

}  // namespace

void AddLevelSelectLayout(Layout& layout) {
  AddImage(layout, "back", {0, 0, 1024, 768}, Background);
  AddImage(layout, "gems_well", kGemsWell, [](cairo_t* cr) { GemsWell(cr, kGemsWell); });
  AddImage(layout, "skulls", {30, 10, 964, 150}, Skulls);

  AddButtonImage(layout, "button/back", kBack, [](cairo_t* cr) { AmberDisc(cr, kBack, false, BackGlyph); });
  AddButtonImage(layout, "button/upgrade", kUpgrade,
                 [](cairo_t* cr) { AmberDisc(cr, kUpgrade, false, WorkshopGlyph); });
  // Both hardcore states share kHardcore, so either can take the other's place.
  AddButtonImage(layout, "button/locked_d", kHardcore, [](cairo_t* cr) { HardcoreButton(cr, kHardcore, false); });
  AddButtonImage(layout, "button/unlocked_d", kHardcore, [](cairo_t* cr) { HardcoreButton(cr, kHardcore, true); });

  AddBox(layout, "text/episode", kTitle);
  AddBox(layout, "text/gems", kGemsText);

  // The plates, stars, badge and tabs are placed by the game; here they
  // stand where the first ones of an episode would.
  AddButtonImage(layout, "plate/super", PlateAt(0), [](cairo_t* cr) { SuperPlate(cr, PlateAt(0)); });
  AddButtonImage(layout, "plate/complete", PlateAt(1),
                 [](cairo_t* cr) { LevelPlate(cr, PlateAt(1), Shade(kMarshLight, -0.1), kBrass, 0); });
  AddButtonImage(layout, "plate/incomplete", PlateAt(2),
                 [](cairo_t* cr) { LevelPlate(cr, PlateAt(2), Shade(kWaterLight, -0.1), kBrass, 0.15); });
  AddButtonImage(layout, "plate/locked", PlateAt(3), [](cairo_t* cr) { LockedPlate(cr, PlateAt(3)); });
  // The star plate lands at (92, 314), over the first plate's lowest 16 pixels.
  const Box starsPlate{PlateAt(0).x + 12, PlateAt(0).y + kPlate - 16, kStarsPlate.width, kStarsPlate.height};
  AddButtonImage(layout, "stars_plate/plate", starsPlate, [starsPlate](cairo_t* cr) { StarsPlate(cr, starsPlate); });
  // At (96, 318) the 24 pixel star centres on (108, 330), the first socket: 92 + 16 and 314 + 32 /
  // 2.
  const Box star{starsPlate.x + 4, starsPlate.y + 4, kStar.width, kStar.height};
  AddButtonImage(layout, "stars_plate/star", star,
                 [star](cairo_t* cr) { Star(cr, star.CentreX(), star.CentreY(), 11, kCoin); });
  // The badge sits at (380, 200), over the top of the third plate at x 330.
  const Box badge{PlateAt(2).x + 50, PlateAt(2).y - 20, kNew.width, kNew.height};
  AddButtonImage(layout, "plate/new", badge, [badge](cairo_t* cr) { NewBadge(cr, badge); });
  // Both tab states share kTab so the game can swap them in place.
  AddButtonImage(layout, "tabs/up_button_in", kTab, [](cairo_t* cr) { Tab(cr, kTab, false); });
  AddButtonImage(layout, "tabs/up_button_ac", kTab, [](cairo_t* cr) { Tab(cr, kTab, true); });
}

}  // namespace art
