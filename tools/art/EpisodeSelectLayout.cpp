#include <cmath>
#include <string>

#include "tools/art/BorderSides.h"
#include "tools/art/Emblems.h"
#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"

namespace art {

namespace {

using namespace palette;

// The game draws the middle plate at full size centred on (512, 384); the
// lock, which covers a closed episode's plate, is drawn on the same centre.
constexpr Box kPlate{342, 204, 340, 360};
// The well inside the plate's parchment band.
constexpr Box kWell{kPlate.x + 22, kPlate.y + 22, kPlate.width - 44, kPlate.height - 44};
// The new marker is centred on the plate's upper right corner; the game
// writes its word across it in the big font.
constexpr Box kNewBadge{510, 148, 260, 112};
constexpr Box kCaptionRibbon{92, 6, 840, 100};
constexpr Box kTitleWell{292, 574, 440, 54};
constexpr Box kStarsPlate{636, 686, 256, 56};
constexpr int kRoundButton = 88;
constexpr Box kPlay{458, 636, 108, 108};

void Sky(cairo_t* cr) {
  HorizonSky(cr);
  // Stars in the same places at every build.
  for (int k = 0; k < 70; ++k) {
    const double x = std::fmod(k * 611.37 + 40, 1024.0), y = std::fmod(k * 157.91 + 12, 520.0);
    Circle(cr, x, y, 0.8 + std::fmod(k * 0.37, 1.2));
    SetColour(cr, kChalkLight, 0.25 + std::fmod(k * 0.29, 0.5));
    cairo_fill(cr);
  }
}

// Dark marsh at the bottom, the road winding from the viewer to a lantern
// on the horizon.
void Land(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, kMarshTopAtLeft);
  cairo_curve_to(cr, 260, 582, 700, 612, 1024, kMarshTopAtRight);
  cairo_line_to(cr, 1024, 768);
  cairo_line_to(cr, 0, 768);
  cairo_close_path(cr);
  SetColour(cr, NightMarsh());
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 380, 768);
  cairo_curve_to(cr, 470, 690, 600, 660, 520, 598);
  cairo_line_to(cr, 532, 598);
  cairo_curve_to(cr, 640, 660, 560, 700, 650, 768);
  cairo_close_path(cr);
  SetColour(cr, Shade(kChalk, -0.55), 0.7);
  cairo_fill(cr);
  Glow(cr, 526, 596, 60, kLantern, 0.6);
}

void Back(cairo_t* cr) {
  Sky(cr);
  Land(cr);
}

// A plate's well: night sky at the top into water at the horizon, then
// the dark below.
void FillWell(cairo_t* cr, Rgb sky, double horizon) {
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, kWell.y, 0, kWell.y + kWell.height);
  cairo_pattern_add_color_stop_rgb(fill, 0, sky.r, sky.g, sky.b);
  cairo_pattern_add_color_stop_rgb(fill, horizon, kWater.r, kWater.g, kWater.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, kNight.r, kNight.g, kNight.b);
  cairo_rectangle(cr, kWell.x, kWell.y, kWell.width, kWell.height);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

// The well of the first episode: dark water, reeds and fireflies round a
// drowned chapel.
void Reedmarsh(cairo_t* cr) {
  FillWell(cr, kNightBlue, 0.55);
  const double cx = kWell.CentreX(), base = kWell.y + 190;
  // The chapel, sunk to its windows.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 50, base);
  cairo_line_to(cr, cx - 50, base - 70);
  cairo_line_to(cr, cx, base - 112);
  cairo_line_to(cr, cx + 50, base - 70);
  cairo_line_to(cr, cx + 50, base);
  cairo_close_path(cr);
  Flat(cr, Shade(kStone, -0.55));
  Glow(cr, cx, base - 58, 26, kLantern, 0.7);
  cairo_new_path(cr);
  RoundedRect(cr, cx - 8, base - 72, 16, 26, 8);
  Flat(cr, kLanternLight);
  for (int k = 0; k < 5; ++k) {
    cairo_new_path(cr);
    cairo_move_to(cr, kWell.x + 16, base + 12 + k * 22);
    cairo_line_to(cr, kWell.x + kWell.width - 16, base + 12 + k * 22);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, kWaterLight, 0.5 - k * 0.08);
    cairo_stroke(cr);
  }
  // Reeds on both sides.
  for (int k = 0; k < 14; ++k) {
    const bool left = k % 2 == 0;
    const double x = left ? kWell.x + 12 + k * 5 : kWell.x + kWell.width - 12 - k * 5;
    const double h = 80 + std::fmod(k * 37.0, 70.0);
    cairo_new_path(cr);
    cairo_move_to(cr, x, kWell.y + kWell.height);
    cairo_curve_to(cr, x, kWell.y + kWell.height - h * 0.6, x + (left ? 8 : -8), kWell.y + kWell.height - h * 0.8,
                   x + (left ? 14 : -14), kWell.y + kWell.height - h);
    cairo_set_line_width(cr, 4);
    SetColour(cr, kMarshLight);
    cairo_stroke(cr);
  }
  for (int k = 0; k < 9; ++k) {
    const double x = kWell.x + 30 + std::fmod(k * 83.0, kWell.width - 60.0),
                 y = kWell.y + 30 + std::fmod(k * 47.0, 150.0);
    Glow(cr, x, y, 9, kLanternLight, 0.9);
  }
}

// The well of the second episode: chalk cliffs over the sea, the drowned
// lighthouse still burning.
void Saltcliffs(cairo_t* cr) {
  FillWell(cr, kNightLight, 0.5);
  const double left = kWell.x, right = kWell.x + kWell.width, bottom = kWell.y + kWell.height;
  // The lighthouse on its rock, its beam across the sky.
  const double lx = left + 200, top = kWell.y + 70;
  cairo_new_path(cr);
  cairo_move_to(cr, lx, top + 10);
  cairo_line_to(cr, right, top - 30);
  cairo_line_to(cr, right, top + 40);
  cairo_close_path(cr);
  SetColour(cr, kLanternLight, 0.18);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, lx - 14, top + 120);
  cairo_line_to(cr, lx - 9, top + 14);
  cairo_line_to(cr, lx + 9, top + 14);
  cairo_line_to(cr, lx + 14, top + 120);
  cairo_close_path(cr);
  Flat(cr, kChalk);
  Glow(cr, lx, top + 8, 30, kLantern, 0.9);
  Circle(cr, lx, top + 8, 7);
  Flat(cr, kLanternCore);
  // The cliffs on the left, stepped down to the sea.
  cairo_new_path(cr);
  cairo_move_to(cr, left, kWell.y + 110);
  cairo_line_to(cr, left + 60, kWell.y + 118);
  cairo_line_to(cr, left + 90, kWell.y + 170);
  cairo_line_to(cr, left + 140, kWell.y + 190);
  cairo_line_to(cr, left + 160, bottom - 60);
  cairo_line_to(cr, left + 210, bottom);
  cairo_line_to(cr, left, bottom);
  cairo_close_path(cr);
  Solid(cr, Shade(kChalk, -0.35));
  for (int k = 0; k < 4; ++k) {
    cairo_new_path(cr);
    cairo_move_to(cr, left + 180 + k * 10, bottom - 80 + k * 20);
    cairo_line_to(cr, right - 14, bottom - 80 + k * 20);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, kChalkLight, 0.35 - k * 0.06);
    cairo_stroke(cr);
  }
}

void ChapterPlate(cairo_t* cr, const Drawing& scene) {
  Panel(cr, kPlate, kNight);
  cairo_save(cr);
  cairo_new_path(cr);
  RoundedRect(cr, kWell.x + 3, kWell.y + 3, kWell.width - 6, kWell.height - 6, 9);
  cairo_clip(cr);
  scene(cr);
  cairo_restore(cr);
}

// A dark veil over the well, so that the white text the game writes on a
// closed episode reads, and a padlock low on it, below the text.
void Lock(cairo_t* cr) {
  cairo_new_path(cr);
  RoundedRect(cr, kWell.x, kWell.y, kWell.width, kWell.height, 12);
  SetColour(cr, kOutline, 0.72);
  cairo_fill(cr);
  const double cx = kPlate.CentreX(), cy = kWell.y + kWell.height - 42;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - 14, 15, M_PI, 2 * M_PI);
  cairo_set_line_width(cr, 7);
  SetColour(cr, Shade(kIron, 0.35));
  cairo_stroke(cr);
  cairo_new_path(cr);
  RoundedRect(cr, cx - 24, cy - 16, 48, 38, 6);
  Solid(cr, kBrass);
  Circle(cr, cx, cy + 1, 5);
  Flat(cr, kInk);
}

void NewBadge(cairo_t* cr) {
  const Box b = kNewBadge;
  Glow(cr, b.CentreX(), b.CentreY(), b.width * 0.55, kFire, 0.45);
  cairo_new_path(cr);
  RoundedRect(cr, b.x + 6, b.y + 8, b.width - 12, b.height - 16, (b.height - 16) / 2.0);
  Solid(cr, Shade(kFire, -0.3));
  cairo_new_path(cr);
  RoundedRect(cr, b.x + 12, b.y + 14, b.width - 24, b.height - 28, (b.height - 28) / 2.0);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kLanternLight, 0.8);
  cairo_stroke(cr);
}

// A dark pill with a brass rim that white text reads on.
void TextWell(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 1, box.y + 1, box.width - 2, box.height - 2, box.height / 2.0 - 1);
  SetColour(cr, kNight, 0.8);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kBrass, 0.8);
  cairo_stroke(cr);
}

void StarsPlate(cairo_t* cr) {
  TextWell(cr, kStarsPlate);
  const double r = kStarsPlate.height / 2.0;
  Star(cr, kStarsPlate.x + r + 2, kStarsPlate.CentreY(), r - 8, kCoin);
}

void ArrowHead(cairo_t* cr, double cx, double cy, double r, double direction) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx + direction * r * 0.25, cy - r * 0.6);
  cairo_line_to(cr, cx - direction * r * 0.35, cy);
  cairo_line_to(cr, cx + direction * r * 0.25, cy + r * 0.6);
  cairo_set_line_width(cr, r * 0.3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, kInk);
  cairo_stroke(cr);
}

void LeftGlyph(cairo_t* cr, double cx, double cy, double r) { ArrowHead(cr, cx, cy, r, 1); }
void RightGlyph(cairo_t* cr, double cx, double cy, double r) { ArrowHead(cr, cx, cy, r, -1); }

void AddRoundButton(Layout& layout, const char* name, Box box, const Glyph& glyph) {
  AddButtonImage(layout, std::string("button/") + name, box,
                 [box, glyph](cairo_t* cr) { AmberDisc(cr, box, false, glyph); });
}

}  // namespace

void AddEpisodeSelectLayout(Layout& layout) {
  AddImage(layout, "back", {0, 0, 1024, 768}, Back);
  AddImage(layout, "caption_ribbon", kCaptionRibbon,
           [](cairo_t* cr) { Ribbon(cr, kCaptionRibbon, Shade(kBrass, -0.35), 46); });
  AddImage(layout, "title_well", kTitleWell, [](cairo_t* cr) { TextWell(cr, kTitleWell); });
  AddImage(layout, "stars_plate", kStarsPlate, StarsPlate);

  AddImage(layout, "plates/chapter_01", kPlate, [](cairo_t* cr) { ChapterPlate(cr, Reedmarsh); });
  AddImage(layout, "plates/chapter_02", kPlate, [](cairo_t* cr) { ChapterPlate(cr, Saltcliffs); });
  AddImage(layout, "plates/lock", kPlate, Lock);
  AddImage(layout, "plates/new", kNewBadge, NewBadge);

  AddRoundButton(layout, "back", {28, 672, kRoundButton, kRoundButton}, LeftGlyph);
  AddRoundButton(layout, "shop", {908, 672, kRoundButton, kRoundButton}, WorkshopGlyph);
  AddRoundButton(layout, "play", kPlay, PlayGlyph);
  AddRoundButton(layout, "arrow_left", {12, 344, 80, 80}, LeftGlyph);
  AddRoundButton(layout, "arrow_right", {932, 344, 80, 80}, RightGlyph);

  AddBox(layout, "text/caption", {kCaptionRibbon.x + 60, kCaptionRibbon.y + 8, kCaptionRibbon.width - 120, 76});
  AddBox(layout, "text/levelName", {kTitleWell.x + 20, kTitleWell.y + 2, kTitleWell.width - 40, kTitleWell.height - 4});
  AddBox(layout, "text/stars",
         {kStarsPlate.x + kStarsPlate.height, kStarsPlate.y + 2, kStarsPlate.width - kStarsPlate.height - 12,
          kStarsPlate.height - 4});
  // In a group, so that the screen does not draw them over itself.
  AddMarshBorderSides(layout, "sides");
}

}  // namespace art
