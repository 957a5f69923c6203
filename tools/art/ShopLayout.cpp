#include <cmath>
#include <string>

#include "tools/art/Emblems.h"
#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"

namespace art {

namespace {

using namespace palette;

// The game scrolls the plates between the header's lower edge and the
// footer's upper one, and lays them 99 apart from the first plate's place.
constexpr int kListTop = 170;
constexpr int kListBottom = 610;
constexpr Box kPanel{30, 146, 964, 478};
constexpr Box kPlate{50, 178, 812, 95};
// The game holds the slider by its middle, 30 below its top, on a line from
// y 251 to 494: its top runs from 221 to 464 along the bar.
constexpr Box kBar{865, 221, 44, 303};
constexpr Box kSlider{865, 221, 44, 60};
constexpr Box kUp{862, 173, 50, 44}, kDown{862, 528, 50, 44};
constexpr Box kCaptionRibbon{112, 0, 800, 98};
constexpr Box kCaption{172, 6, 680, 80};
// The tabs stand on the panel's upper edge; the game puts the first at x 300.
constexpr Box kTab{205, 104, 206, 66};
constexpr Box kGemsWell{392, 664, 240, 84};
constexpr Box kGemsText{440, 668, 180, 76};
constexpr Box kBack{40, 656, 96, 96}, kGemShop{776, 656, 96, 96}, kReset{888, 656, 96, 96};
// Within the plate: the icon's place (the game centres it at (53, 58)), the
// row of stars beside the name, the buy button, the ember over the price.
constexpr Box kIcon{17, 22, 72, 72};
constexpr Box kStars{484, 12, 168, 30};
constexpr int kStarPitch = 28;
constexpr int kStarCount = 6;
constexpr Box kBuy{662, 20, 80, 60};
constexpr Box kGem{763, 8, 24, 26};

Box OnPlate(Box box) { return {kPlate.x + box.x, kPlate.y + box.y, box.width, box.height}; }

// The night behind the panel; the header and the footer are cut from it, so
// the plates slide under the panel's own frame.
void Backdrop(cairo_t* cr) {
  NightGradient(cr);
  Panel(cr, kPanel);
}

void Header(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, 1024, kListTop);
  cairo_clip(cr);
  Backdrop(cr);
  for (int k = 0; k < 5; ++k) Glow(cr, 40 + k * 236, 60 + 10 * std::sin(k * 1.3), 50, kLantern, 0.15);
  Ribbon(cr, kCaptionRibbon, Shade(kBrass, -0.35), 46);
}

void Footer(cairo_t* cr) {
  cairo_rectangle(cr, 0, kListBottom, 1024, 768 - kListBottom);
  cairo_clip(cr);
  Backdrop(cr);
  Rule(cr, 160, 380, 706);
  Rule(cr, 644, 764, 706);
  GemsWell(cr, kGemsWell);
}

void ScrollBar(cairo_t* cr) {
  cairo_new_path(cr);
  RoundedRect(cr, kBar.x + 8, kBar.y + 1, kBar.width - 16, kBar.height - 2, (kBar.width - 16) / 2.0);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, kBar.x + 11, kBar.y + 4, kBar.width - 22, kBar.height - 8, (kBar.width - 22) / 2.0);
  Flat(cr, kNight);
}

void Slider(cairo_t* cr) {
  cairo_new_path(cr);
  RoundedRect(cr, kSlider.x + 2, kSlider.y + 1, kSlider.width - 4, kSlider.height - 2, 14);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, kSlider.x + 5, kSlider.y + 4, kSlider.width - 10, kSlider.height - 8, 11);
  Solid(cr, kBrass);
  // Grip lines across its middle.
  for (int k = -1; k <= 1; ++k) {
    const double y = kSlider.CentreY() + k * 8;
    cairo_new_path(cr);
    cairo_move_to(cr, kSlider.x + 14, y);
    cairo_line_to(cr, kSlider.x + kSlider.width - 14, y);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, kInk, 0.7);
    cairo_stroke(cr);
  }
}

// An amber plate with an ink chevron; up for the arrow above the list, the
// buy button's too.
void ChevronButton(cairo_t* cr, Box box, bool lit, bool up) {
  AmberPlate(cr, box, lit);
  cairo_save(cr);
  cairo_translate(cr, box.CentreX(), box.CentreY());
  if (!up) cairo_scale(cr, 1, -1);
  Chevron(cr, 0, 0, box.height * 0.26, kInk);
  cairo_restore(cr);
}

void PlateFace(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 1, box.y + 1, box.width - 2, box.height - 2, 14);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 3, box.y + 3, box.width - 6, box.height - 6, 12);
  Solid(cr, Shade(kParchment, -0.1));
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 8, box.y + 8, box.width - 16, box.height - 16, 8);
  Flat(cr, kNightLight);
  // A lantern's light behind the icon.
  Glow(cr, box.x + 53, box.y + 58, 46, kLantern, 0.35);
}

// One empty place of the row of stars: the game puts one under each step's
// star, so a row shows as many places as its upgrade has steps.
void StarSocket(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  Circle(cr, box.CentreX(), box.CentreY(), box.height / 2.0 - 1);
  Flat(cr, kNight);
  Star(cr, box.CentreX(), box.CentreY(), 10, Shade(kNightLight, -0.2));
}

// The upgrades' icons: the tower lines by their first tower, the rest by a
// sign of what they better, each on a medallion.
using IconDrawing = void (*)(cairo_t*, double size);

void DrawEyesIcon(cairo_t* cr, double size) {
  Medallion(cr, size);
  // A keeper's dark mask, the eyes lit in it.
  cairo_new_path(cr);
  Ellipse(cr, size / 2, size * 0.5, size * 0.34, size * 0.15);
  Solid(cr, kNightBlue);
  Eyes(cr, size * 0.36, size * 0.64, size * 0.5, size * 0.1, kLanternLight);
}

void DrawHandsIcon(cairo_t* cr, double size) {
  Medallion(cr, size);
  Hammer(cr, size / 2, size * 0.52, size * 0.6);
}

void DrawGuildIcon(cairo_t* cr, double size) {
  Medallion(cr, size);
  Coin(cr, size * 0.42, size * 0.55, size * 0.2);
  Chevron(cr, size * 0.7, size * 0.4, size * 0.12, kFire);
  Chevron(cr, size * 0.7, size * 0.55, size * 0.12, kFire);
}

void DrawWallsIcon(cairo_t* cr, double size) {
  Medallion(cr, size);
  for (int k = 0; k < 4; ++k) {
    const double x = size * (0.24 + 0.14 * k), top = size * (0.28 + 0.04 * (k % 2));
    cairo_new_path(cr);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x + size * 0.06, top + size * 0.08);
    cairo_line_to(cr, x + size * 0.06, size * 0.74);
    cairo_line_to(cr, x - size * 0.06, size * 0.74);
    cairo_line_to(cr, x - size * 0.06, top + size * 0.08);
    cairo_close_path(cr);
    Solid(cr, kWood);
  }
}

void DrawLedgerIcon(cairo_t* cr, double size) {
  Medallion(cr, size);
  cairo_new_path(cr);
  RoundedRect(cr, size * 0.24, size * 0.24, size * 0.44, size * 0.52, size * 0.04);
  Solid(cr, Shade(kWood, 0.1));
  for (int k = 0; k < 3; ++k)
    OutlinedLine(cr, size * 0.32, size * (0.36 + 0.1 * k), size * 0.6, size * (0.36 + 0.1 * k), 2, kParchment);
  Coin(cr, size * 0.68, size * 0.68, size * 0.14);
}

void DrawTreasuryIcon(cairo_t* cr, double size) {
  Medallion(cr, size);
  for (int k = 0; k < 3; ++k) Coin(cr, size * (0.36 + 0.14 * k), size * (0.62 - 0.1 * k), size * 0.15);
}

void DrawHourglassIcon(cairo_t* cr, double size) {
  Medallion(cr, size);
  const double c = size / 2, w = size * 0.2, h = size * 0.26;
  cairo_new_path(cr);
  cairo_move_to(cr, c - w, c - h);
  cairo_line_to(cr, c + w, c - h);
  cairo_line_to(cr, c, c);
  cairo_line_to(cr, c + w, c + h);
  cairo_line_to(cr, c - w, c + h);
  cairo_line_to(cr, c, c);
  cairo_close_path(cr);
  Solid(cr, kDuskLight);
  Glow(cr, c, c + h * 0.6, w, kLanternLight, 0.6);
}

void DrawBargainIcon(cairo_t* cr, double size) {
  Medallion(cr, size);
  Gem(cr, size / 2, size / 2, size * 0.22);
  OutlinedLine(cr, size * 0.3, size * 0.72, size * 0.7, size * 0.28, 3, kFire);
}

void DrawSpellwrightIcon(cairo_t* cr, double size) {
  cairo_scale(cr, size / 70, size / 70);
  SpellFace(cr, "flare");
}

void DrawSparksIcon(cairo_t* cr, double size) {
  cairo_scale(cr, size / 70, size / 70);
  SpellFace(cr, "ember");
}

struct UpgradeIcon {
  const char* name;
  const char* tower;  // the tower line's first tower, or none
  IconDrawing draw;
};

constexpr UpgradeIcon kIcons[] = {
    {"wick", "t_wick_1", nullptr},
    {"cannon", "t_cannon_1", nullptr},
    {"mortar", "t_mortar_1", nullptr},
    {"lantern", "t_watch_1", nullptr},
    {"guild", nullptr, DrawGuildIcon},
    {"hands", nullptr, DrawHandsIcon},
    {"eyes", nullptr, DrawEyesIcon},
    {"walls", nullptr, DrawWallsIcon},
    {"ledger", nullptr, DrawLedgerIcon},
    {"treasury", nullptr, DrawTreasuryIcon},
    {"spellwright", nullptr, DrawSpellwrightIcon},
    {"sparks", nullptr, DrawSparksIcon},
    {"hourglass", nullptr, DrawHourglassIcon},
    {"bargain", nullptr, DrawBargainIcon},
};

void AddPlate(Layout& layout) {
  const Box plate = kPlate;
  AddButtonImage(layout, "item_plate/Layer_1", plate, [plate](cairo_t* cr) { PlateFace(cr, plate); });
  const Box stars = OnPlate(kStars);
  const Box socket{stars.x, stars.y, kStarPitch, stars.height};
  AddButtonImage(layout, "item_plate/stars/clear_star", socket, [socket](cairo_t* cr) { StarSocket(cr, socket); });
  for (int k = 0; k < kStarCount; ++k) {
    const Box star{stars.x + kStarPitch * k, stars.y, kStarPitch, stars.height};
    AddButtonImage(layout, "item_plate/stars/star_0" + std::to_string(k + 1), star,
                   [star](cairo_t* cr) { Star(cr, star.CentreX(), star.CentreY(), 11, kCoin); });
  }
  const Box buy = OnPlate(kBuy);
  AddButtonImage(layout, "item_plate/buy_in", buy, [buy](cairo_t* cr) { ChevronButton(cr, buy, false, true); });
  AddButtonImage(layout, "item_plate/buy_ac", buy, [buy](cairo_t* cr) { ChevronButton(cr, buy, true, true); });
  const Box gem = OnPlate(kGem);
  AddButtonImage(layout, "item_plate/grem", gem, [gem](cairo_t* cr) { Gem(cr, gem.CentreX(), gem.CentreY(), 11); });
  const Box icon = OnPlate(kIcon);
  for (const UpgradeIcon& upgrade : kIcons) {
    AddButtonImage(layout, std::string("icons/") + upgrade.name, icon, [icon, upgrade](cairo_t* cr) {
      cairo_translate(cr, icon.x, icon.y);
      if (upgrade.tower)
        TowerIcon(cr, icon.width, FindTower(upgrade.tower));
      else
        upgrade.draw(cr, icon.width);
    });
  }
}

}  // namespace

void AddShopLayout(Layout& layout) {
  AddImage(layout, "back", {0, 0, 1024, 768}, Backdrop);
  AddImage(layout, "back_header", {0, 0, 1024, kListTop}, Header);
  AddImage(layout, "back_footer", {0, kListBottom, 1024, 768 - kListBottom}, Footer);

  AddButtonImage(layout, "button/back_ac", kBack, [](cairo_t* cr) { AmberDisc(cr, kBack, false, BackGlyph); });
  AddButtonImage(layout, "button/return_ac", kBack, [](cairo_t* cr) { AmberDisc(cr, kBack, false, PlayGlyph); });
  AddButtonImage(layout, "button/gem_shop", kGemShop, [](cairo_t* cr) {
    AmberDisc(cr, kGemShop, false, [](cairo_t* c, double cx, double cy, double r) { Gem(c, cx, cy, r * 0.8); });
  });
  AddButtonImage(layout, "button/reset_premium_points", kReset,
                 [](cairo_t* cr) { AmberDisc(cr, kReset, false, RestartGlyph); });
  AddButtonImage(layout, "button/up_in", kUp, [](cairo_t* cr) { ChevronButton(cr, kUp, false, true); });
  AddButtonImage(layout, "button/down_in", kDown, [](cairo_t* cr) { ChevronButton(cr, kDown, false, false); });

  AddBox(layout, "text/caption", kCaption);
  AddBox(layout, "text/gems", kGemsText);

  AddButtonImage(layout, "scroll/bar", kBar, ScrollBar);
  AddButtonImage(layout, "scroll/slider_in", kSlider, Slider);
  AddButtonImage(layout, "tabs/up_button_in", kTab, [](cairo_t* cr) { Tab(cr, kTab, false); });
  AddButtonImage(layout, "tabs/up_button_ac", kTab, [](cairo_t* cr) { Tab(cr, kTab, true); });
  AddPlate(layout);
}

}  // namespace art
