#include <string>

#include "tools/art/Emblems.h"
#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"

namespace art {

namespace {

using namespace palette;

// A dark pill light enough to let the map show round it, its icon on a disc
// at the left end; the counter's text box fills the rest.
struct Counter {
  const char* plate;
  const char* anchor;
  Box box;
  Glyph icon;
};

void CounterPlate(cairo_t* cr, Box box, const Glyph& icon) {
  const double r = box.height / 2.0;
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 1, box.y + 1, box.width - 2, box.height - 2, r - 1);
  SetColour(cr, kNight, 0.72);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kBrass, 0.75);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, box.x + r * 2, box.y + 4.5);
  cairo_line_to(cr, box.x + box.width - r, box.y + 4.5);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, kNightLight, 0.6);
  cairo_stroke(cr);
  const double cx = box.x + r, cy = box.CentreY();
  Circle(cr, cx, cy, r - 1);
  SetColour(cr, kNightBlue);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  SetColour(cr, kBrass);
  cairo_stroke(cr);
  icon(cr, cx, cy, r - 5);
}

void HearthIcon(cairo_t* cr, double cx, double cy, double r) {
  Glow(cr, cx, cy + r * 0.1, r * 1.1, kFire, 0.6);
  Flame(cr, cx, cy + r * 0.38, r * 1.2, kFire, kLanternLight);
}

void CoinIcon(cairo_t* cr, double cx, double cy, double r) { Coin(cr, cx, cy, r * 0.78); }

void EmberIcon(cairo_t* cr, double cx, double cy, double r) { Gem(cr, cx, cy, r * 0.85); }

// The Dusk-kin's eyes: the waves that come.
void WaveIcon(cairo_t* cr, double cx, double cy, double r) {
  Circle(cr, cx, cy, r * 0.95);
  SetColour(cr, kDusk);
  cairo_fill(cr);
  Eyes(cr, cx - r * 0.35, cx + r * 0.35, cy - r * 0.05, r * 0.22);
}

// The counters' text boxes are as wide as their longest text in the HUD's
// font ("7.5/25", "99999", "9999", "Wave 12/12") with room to spare.
const Counter kCounters[] = {
    {"plate_mana", "text/mana", {8, 8, 206, 50}, HearthIcon},
    {"plate_coins", "text/coins", {220, 8, 194, 50}, CoinIcon},
    {"plate_crystals", "text/crystals", {420, 8, 168, 50}, EmberIcon},
    {"plate_waves", "text/waves", {8, 64, 316, 50}, WaveIcon},
};

struct SpeedButton {
  const char* name;
  Glyph glyph;
};

// Left to right along the top right corner, each pair on one rectangle.
const SpeedButton kSpeedButtons[] = {
    {"pause_btn", PauseGlyph}, {"play_btn", PlayGlyph}, {"speed_btn", FastGlyph}, {"options_btn", GearGlyph}};
constexpr int kButtonsLeft = 770, kButtonsTop = 10, kButtonSize = 56, kButtonStep = 62;

constexpr int kSpellCount = 5, kSpellLeft = 30, kSpellTop = 690, kSpellSize = 70, kSpellStep = 78;

// The HUD draws its own pictures over the spell buttons, so each socket is
// only a rim round a clear middle, and the shelf under them starts below the
// price tags that stand on the buttons' top edges.
void SpellSockets(cairo_t* cr, Box box) {
  const double shelfTop = kSpellTop + kSpellSize / 2.0;
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 1, shelfTop, box.width - 2, box.y + box.height - shelfTop + 40, 26);
  SetColour(cr, kNight, 0.7);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kBrass, 0.7);
  cairo_stroke(cr);
  for (int k = 0; k < kSpellCount; ++k) {
    const double cx = kSpellLeft + k * kSpellStep + kSpellSize / 2.0, cy = kSpellTop + kSpellSize / 2.0;
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Circle(cr, cx, cy, 37);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Circle(cr, cx, cy, 38);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, kBrass, 0.85);
    cairo_stroke(cr);
  }
}

}  // namespace

void AddHudLayout(Layout& layout) {
  for (const Counter& counter : kCounters) {
    AddImage(layout, counter.plate, counter.box,
             [counter](cairo_t* cr) { CounterPlate(cr, counter.box, counter.icon); });
  }
  const Box sockets{kSpellLeft - 14, kSpellTop - 12, kSpellCount * kSpellStep + 20, 768 - (kSpellTop - 12)};
  AddImage(layout, "spell_sockets", sockets, [sockets](cairo_t* cr) { SpellSockets(cr, sockets); });

  for (bool lit : {false, true}) {
    for (int k = 0; k < 4; ++k) {
      const SpeedButton& button = kSpeedButtons[k];
      const Box box{kButtonsLeft + k * kButtonStep, kButtonsTop, kButtonSize, kButtonSize};
      AddButtonImage(layout, std::string("button/") + button.name + (lit ? "_ac" : ""), box,
                     [box, lit, glyph = button.glyph](cairo_t* cr) { AmberDisc(cr, box, lit, glyph); });
    }
  }
  for (int k = 0; k < kSpellCount; ++k)
    AddBox(layout, "spell/s" + std::to_string(k), {kSpellLeft + k * kSpellStep, kSpellTop, kSpellSize, kSpellSize});
  for (const Counter& counter : kCounters) {
    const int icon = counter.box.height;
    AddBox(layout, counter.anchor,
           {counter.box.x + icon, counter.box.y, counter.box.width - icon - 8, counter.box.height});
  }
}

}  // namespace art
