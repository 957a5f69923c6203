#include <cmath>
#include <cstdio>
#include <string>

#include "tools/art/Emblems.h"
#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"
#include "tools/art/TitleArt.h"

namespace art {

namespace {

using namespace palette;

constexpr int kOffers = 5;
// The embers of each pack, as the price pictures show them.
constexpr int kPackEmbers[kOffers] = {100, 335, 575, 1200, 3125};
// The caption is written in the big font and the gem count and the labels in
// the screens' font; their boxes are as wide as the longest English texts.
constexpr Box kCaptionRibbon{132, 4, 760, 100};
constexpr Box kGemsWell{212, 110, 600, 58};
constexpr Box kPanel{6, 178, 1012, 462};
// The game leaves a margin of 50 inside each plate that takes no clicks: a
// plate must be well over 100 across for its middle to buy.
constexpr int kPlateWidth = 186, kPlateHeight = 400, kPlateGap = 8;
constexpr int kPlatesLeft = 31, kPlatesTop = 206;
// Within a plate: the price picture at the top, the label's amber strip at
// the bottom, tall enough for a label of two lines.
constexpr Box kPriceInPlate{8, 18, 170, 236};
constexpr Box kStripInPlate{6, 268, 174, 124};
constexpr Box kLabelInPlate{9, 274, 168, 112};
constexpr Box kBack{28, 664, 88, 88};
constexpr Box kOffersWall{908, 664, 88, 88};

Box PlateAt(int offer) {
  return {kPlatesLeft + offer * (kPlateWidth + kPlateGap), kPlatesTop, kPlateWidth, kPlateHeight};
}

Box InPlate(int offer, Box part) {
  const Box plate = PlateAt(offer);
  return {plate.x + part.x, plate.y + part.y, part.width, part.height};
}

void Backdrop(cairo_t* cr) {
  NightGradient(cr);
  // The stall's lanterns either side of its sign.
  for (double cx : {66.0, 958.0}) {
    Glow(cr, cx, 96, 110, kLantern, 0.35);
    HangingLantern(cr, cx, 96, 84);
  }
  Panel(cr, kPanel);
  Rule(cr, 200, 824, 652);
}

// A card of the stall: a brass-rimmed well of night that the embers glow in,
// and the amber strip the price is written on.
void OfferPlate(cairo_t* cr, int offer) {
  const Box plate = PlateAt(offer);
  const double x = plate.x + 1, y = plate.y + 1, w = plate.width - 2, h = plate.height - 2;
  cairo_new_path(cr);
  RoundedRect(cr, x, y, w, h, 18);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, 15);
  Solid(cr, kBrass);
  cairo_new_path(cr);
  RoundedRect(cr, x + 9, y + 9, w - 18, h - 18, 11);
  cairo_pattern_t* well = cairo_pattern_create_linear(0, y, 0, y + h);
  const Rgb top = Shade(kNightLight, -0.1), bottom = Shade(kNight, -0.3);
  cairo_pattern_add_color_stop_rgb(well, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(well, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, well);
  cairo_fill(cr);
  cairo_pattern_destroy(well);
  AmberPlate(cr, InPlate(offer, kStripInPlate), false);
}

// The pack's embers: one crystal that grows with the pack, more small ones
// round it for the bigger packs, and the count below in gilded figures.
void PackPicture(cairo_t* cr, int offer) {
  const Box box = InPlate(offer, kPriceInPlate);
  const double cx = box.CentreX(), cy = box.y + 92;
  const double r = 26 + 6.5 * offer;
  Glow(cr, cx, cy, r * 2.2, kEmber, 0.25 + 0.08 * offer);
  // The small crystals stand behind the big one, in pairs.
  for (int k = 0; k < offer; ++k) {
    const double side = k % 2 ? 1 : -1, step = 1 + k / 2;
    Gem(cr, cx + side * (r * 0.55 + 14 * step), cy + r * 0.45 - 8 * step, 12 + 2 * step);
  }
  Gem(cr, cx, cy, r);
  char count[16];
  std::snprintf(count, sizeof count, "%d", kPackEmbers[offer]);
  cairo_select_font_face(cr, kTitleFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 44);
  cairo_new_path(cr);
  CentredText(cr, count, cx, box.y + 204);
  cairo_set_line_width(cr, 5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, kInk);
  cairo_stroke_preserve(cr);
  SetColour(cr, Shade(kEmber, 0.45));
  cairo_fill(cr);
  cairo_select_font_face(cr, kTitleFace, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 20);
  cairo_new_path(cr);
  CentredText(cr, "embers", cx, box.y + 230);
  SetColour(cr, kParchment);
  cairo_fill(cr);
}

// A ribbon across the top of a plate that names what makes the pack stand
// out.
void Badge(cairo_t* cr, Box box, Rgb colour, const char* words) {
  Ribbon(cr, box, colour, 14);
  cairo_select_font_face(cr, kPlainFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 15);
  cairo_new_path(cr);
  CentredText(cr, words, box.CentreX(), box.y + box.height * 0.62);
  SetColour(cr, kLanternCore);
  cairo_fill(cr);
}

Box BadgeOn(int offer) {
  const Box plate = PlateAt(offer);
  return {plate.x - 8, plate.y - 18, plate.width + 16, 38};
}

void OffersWallGlyph(cairo_t* cr, double cx, double cy, double r) {
  Gem(cr, cx - r * 0.15, cy + r * 0.1, r * 0.7);
  Star(cr, cx + r * 0.5, cy - r * 0.45, r * 0.4, kLanternCore);
}

}  // namespace

void AddGemShopLayout(Layout& layout) {
  AddImage(layout, "back", {0, 0, 1024, 768}, Backdrop);
  AddImage(layout, "caption_ribbon", kCaptionRibbon,
           [](cairo_t* cr) { Ribbon(cr, kCaptionRibbon, Shade(kBrass, -0.35), 46); });
  AddImage(layout, "gems_well", kGemsWell, [](cairo_t* cr) { GemsWell(cr, kGemsWell); });

  for (int offer = 0; offer < kOffers; ++offer) {
    const std::string number = std::to_string(offer + 1);
    const std::string twoDigits = (offer + 1 < 10 ? "0" : "") + number;
    AddButtonImage(layout, "button/b_" + twoDigits + "_in", PlateAt(offer),
                   [offer](cairo_t* cr) { OfferPlate(cr, offer); });
    AddImage(layout, "pricing/en/" + number, InPlate(offer, kPriceInPlate),
             [offer](cairo_t* cr) { PackPicture(cr, offer); });
    AddBox(layout, "text/b_" + twoDigits + "_text", InPlate(offer, kLabelInPlate));
  }
  AddImage(layout, "1/most_popular", BadgeOn(1), [](cairo_t* cr) { Badge(cr, BadgeOn(1), kFire, "MOST POPULAR"); });
  AddImage(layout, "1/best_buy", BadgeOn(3),
           [](cairo_t* cr) { Badge(cr, BadgeOn(3), Shade(kMarshLight, -0.1), "BEST BUY"); });
  AddImage(layout, "1/all_inclusive", BadgeOn(4), [](cairo_t* cr) { Badge(cr, BadgeOn(4), kDusk, "ALL INCLUSIVE"); });

  AddButtonImage(layout, "button/back_in", kBack, [](cairo_t* cr) { AmberDisc(cr, kBack, false, BackGlyph); });
  AddButtonImage(layout, "button/offers_wall", kOffersWall,
                 [](cairo_t* cr) { AmberDisc(cr, kOffersWall, false, OffersWallGlyph); });

  AddBox(layout, "text/caption", {kCaptionRibbon.x + 60, kCaptionRibbon.y + 8, kCaptionRibbon.width - 120, 80});
  AddBox(layout, "text/caption_gems", {kGemsWell.x + 64, kGemsWell.y + 3, kGemsWell.width - 84, kGemsWell.height - 6});
}

}  // namespace art
