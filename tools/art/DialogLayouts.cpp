#include <cmath>
#include <string>
#include <vector>

#include "tools/art/Emblems.h"
#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"
#include "tools/art/Towers.h"

namespace art {

namespace {

using namespace palette;

// The caption's box is as wide as the longest caption in the big font
// ("Not enough embers"); the message's holds three lines of the screens' font.
// A caption stands on its own band at the top of the panel; a message box
// has no caption, so its panel is the lower part alone, beginning below
// that band.
constexpr Box kBoxPanel{40, 170, 944, 420};
constexpr Box kBoxPlainPanel{40, 296, 944, 294};
constexpr Box kBoxCaption{62, 196, 900, 93};
constexpr Box kBoxMessage{82, 300, 860, 150};
// The name field holds the longest name in the screens' font.
constexpr Box kBoxInput{142, 339, 740, 72};
// A dialog shows both buttons centred under the message, OK on the left; a
// message hides cancel and moves OK 120 to the right, to the middle.
constexpr Box kBoxOk{292, 476, 200, 64};
constexpr Box kBoxCancel{532, 476, 200, 64};

// A panel's picture keeps room for its shadow.
Box WithShadowRoom(Box panel) { return {panel.x, panel.y, panel.width + 12, panel.height + 12}; }

void TextField(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 1, box.y + 1, box.width - 2, box.height - 2, 12);
  SetColour(cr, kParchment);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 5, box.y + 5, box.width - 10, box.height - 10, 9);
  cairo_pattern_t* hollow = cairo_pattern_create_linear(0, box.y, 0, box.y + box.height);
  cairo_pattern_add_color_stop_rgb(hollow, 0, kOutline.r, kOutline.g, kOutline.b);
  cairo_pattern_add_color_stop_rgb(hollow, 0.35, kNight.r, kNight.g, kNight.b);
  cairo_pattern_add_color_stop_rgb(hollow, 1, kNightBlue.r, kNightBlue.g, kNightBlue.b);
  cairo_set_source(cr, hollow);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(hollow);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kInk);
  cairo_stroke(cr);
}

// The unlock card.
constexpr Box kCard{82, 84, 860, 600};
constexpr Box kCardCaption{92, 102, 840, 93};
constexpr Box kCardIcon{440, 204, 144, 144};
constexpr Box kCardMessage{132, 362, 760, 150};
constexpr Box kCardButton{402, 552, 220, 96};

struct UnlockIcon {
  int id;
  const char* picture;  // the tower's layout group, the spell's face or the hardcore rule
};

const std::vector<UnlockIcon>& UnlockIcons() {
  static const std::vector<UnlockIcon> icons = {
      // clang-format off
      {10000, "t_wick_1"},   {10001, "t_wick_2"},   {10002, "t_wick_3"},   {10100, "t_sparkstorm"}, {10200, "t_homeward"},
      {20000, "t_cannon_1"}, {20001, "t_cannon_2"}, {20002, "t_cannon_3"}, {20100, "t_bell"},       {20200, "t_brand"},
      {30000, "t_mortar_1"}, {30001, "t_mortar_2"}, {30002, "t_mortar_3"}, {30100, "t_tar"},        {30200, "t_blight"},
      {40000, "t_watch_1"},  {40001, "t_watch_2"},  {40002, "t_watch_3"},  {40100, "t_forge"},      {40200, "t_toll"},
      {3000, "flare"},       {3001, "ember"},       {3002, "still"},       {3003, "mist"},          {3004, "hearth"},
      {36, "single_flame"},  {37, "open_guild"},    {38, "idle_workshop"}};
  // clang-format on
  return icons;
}

// The hardcore rules on a medallion with a fire rim.
void RuleIcon(cairo_t* cr, double size, const std::string& rule) {
  Medallion(cr, size, kFire);
  const double c = size / 2;
  if (rule == "single_flame") {
    Glow(cr, c, c, c * 0.7, kFire, 0.6);
    Flame(cr, c, c + size * 0.12, size * 0.3, kFire, kLanternLight);
    return;
  }
  if (rule == "open_guild") {
    // The guild's key: every door is open.
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, -M_PI / 4);
    cairo_new_path(cr);
    RoundedRect(cr, -size * 0.05, -size * 0.06, size * 0.42, size * 0.12, size * 0.03);
    RoundedRect(cr, size * 0.22, size * 0.04, size * 0.06, size * 0.12, size * 0.015);
    RoundedRect(cr, size * 0.3, size * 0.04, size * 0.06, size * 0.09, size * 0.015);
    Solid(cr, kBrass);
    Circle(cr, -size * 0.17, 0, size * 0.16);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, -size * 0.17, 0, size * 0.07, 0, -2 * M_PI);
    Solid(cr, kBrass);
    cairo_restore(cr);
    Glow(cr, c - size * 0.12, c + size * 0.12, size * 0.2, kLanternLight, 0.5);
    return;
  }
  Hammer(cr, c, c + size * 0.04, size * 0.5);
  cairo_new_path(cr);
  cairo_move_to(cr, size * 0.26, size * 0.26);
  cairo_line_to(cr, size * 0.74, size * 0.74);
  cairo_set_line_width(cr, size * 0.07);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, kFire);
  cairo_stroke(cr);
}

void DrawUnlockIcon(cairo_t* cr, double size, const UnlockIcon& icon) {
  if (icon.id >= 10000) {
    TowerIcon(cr, size, FindTower(icon.picture));
  } else if (icon.id >= 3000) {
    cairo_scale(cr, size / 70, size / 70);
    SpellFace(cr, icon.picture);
  } else {
    RuleIcon(cr, size, icon.picture);
  }
}

}  // namespace

// The captioned panel lies over the plain one and hides it whole.
void AddMessageBoxLayout(Layout& layout) {
  AddImage(layout, "back", WithShadowRoom(kBoxPlainPanel), [](cairo_t* cr) { Panel(cr, kBoxPlainPanel); });
  AddImage(layout, "caption_back", WithShadowRoom(kBoxPanel), [](cairo_t* cr) {
    Panel(cr, kBoxPanel);
    Rule(cr, kBoxPanel.x + 140, kBoxPanel.x + kBoxPanel.width - 140, kBoxCaption.y + kBoxCaption.height + 4);
  });
  AddImage(layout, "input", kBoxInput, [](cairo_t* cr) { TextField(cr, kBoxInput); });
  for (const auto& [name, box] : {std::pair{"b1_cancel", kBoxCancel}, std::pair{"b1_ok", kBoxOk}}) {
    AddBox(layout, std::string("button/") + name + "/pos", box);
    AddBox(layout, std::string("button/") + name + "/label", box);
  }
  AddButtonImage(layout, "button/b1_normal", kBoxOk, [](cairo_t* cr) { AmberPlate(cr, kBoxOk, false); });
  AddButtonImage(layout, "button/b1_over", kBoxOk, [](cairo_t* cr) { AmberPlate(cr, kBoxOk, true); });
  AddBox(layout, "text/caption", kBoxCaption);
  AddBox(layout, "text/message", kBoxMessage);
}

// Every new thing of a level stands on the one card in a row; the game puts
// the lantern's light behind the one whose text shows.
void AddUnlockMessageLayout(Layout& layout) {
  AddImage(layout, "back", WithShadowRoom(kCard), [](cairo_t* cr) {
    Panel(cr, kCard);
    Rule(cr, kCard.x + 160, kCard.x + kCard.width - 160, kCardCaption.y + kCardCaption.height + 2);
  });
  const double glow = kCardIcon.width * 0.85;
  const Box glowBox{static_cast<int>(kCardIcon.CentreX() - glow), static_cast<int>(kCardIcon.CentreY() - glow),
                    static_cast<int>(2 * glow), static_cast<int>(2 * glow)};
  AddImage(layout, "glow", glowBox, [](cairo_t* cr) {
    Glow(cr, kCardIcon.CentreX(), kCardIcon.CentreY(), kCardIcon.width * 0.85, kLantern, 0.55);
  });
  // Each icon lies on a page of its own: a card reads the icons of the few
  // things it shows, never all of them.
  for (const UnlockIcon& icon : UnlockIcons()) {
    const std::string id = "id" + std::to_string(icon.id);
    AddImage(layout, "icons/" + id, kCardIcon, [icon](cairo_t* cr) {
      cairo_translate(cr, kCardIcon.x, kCardIcon.y);
      DrawUnlockIcon(cr, kCardIcon.width, icon);
    });
    layout.PutOnPage({"icons/" + id}, id);
  }
  AddButtonImage(layout, "button/ok", kCardButton, [](cairo_t* cr) { AmberPlate(cr, kCardButton, false); });
  AddBox(layout, "text/caption", kCardCaption);
  AddBox(layout, "text/message", kCardMessage);
  AddBox(layout, "text/button", kCardButton);
}

}  // namespace art
