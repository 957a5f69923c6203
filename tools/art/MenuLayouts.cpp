#include <cmath>
#include <string>

#include "tools/art/Emblems.h"
#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"
#include "tools/art/TitleArt.h"

namespace art {

namespace {

using namespace palette;

// The main menu's picture covers the widest screen; the horizon lies under
// the fog the game lets drift at (401, 263).
constexpr Box kWideScreen{-171, 0, 1366, 768};
constexpr double kHorizon = 330;
constexpr Box kTitle{130, 16, 580, 190};
// The bottom strip, where the greeting stands and any click opens the
// profiles.
constexpr Box kGreetStrip{-171, 721, 1366, 47};
// Within the design area, which every screen shows whole; the game cuts a
// name that would not leave the greeting on one line.
constexpr Box kGreet{12, 716, 1000, 50};
// The play button is as wide as "Play" in the big font with room to spare;
// the others fit "Workshop" in the screens' font.
constexpr Box kPlay{652, 250, 320, 110};
constexpr Box kMenuButton{682, 0, 260, 72};
constexpr int kMenuButtonsTop = 390;
constexpr int kMenuButtonStep = 86;
// Where the game's glint shines on a lantern post of the boardwalk.
constexpr double kPostX = 372, kPostY = 620;

// Stars scattered the same on every build.
double Scatter(int k) { return std::fmod(std::sin(k * 12.9898) * 43758.5453, 1.0) * 0.5 + 0.5; }

void Sky(cairo_t* cr) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHorizon);
  cairo_pattern_add_color_stop_rgb(sky, 0, kNight.r, kNight.g, kNight.b);
  cairo_pattern_add_color_stop_rgb(sky, 0.65, kNightBlue.r, kNightBlue.g, kNightBlue.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, kDusk.r, kDusk.g, kDusk.b);
  cairo_rectangle(cr, kWideScreen.x, 0, kWideScreen.width, kHorizon + 1);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  for (int k = 0; k < 140; ++k) {
    const double x = kWideScreen.x + Scatter(k) * kWideScreen.width, y = Scatter(k + 500) * kHorizon * 0.8;
    Circle(cr, x, y, 0.6 + Scatter(k + 900) * 1.3);
    SetColour(cr, kLanternCore, 0.25 + 0.6 * Scatter(k + 300));
    cairo_fill(cr);
  }
  // The moon low over the right, behind thin cloud.
  Glow(cr, 905, 120, 150, kChalkLight, 0.35);
  Circle(cr, 905, 120, 42);
  SetColour(cr, kChalkLight);
  cairo_fill(cr);
  for (int k = 0; k < 3; ++k) {
    cairo_new_path(cr);
    Ellipse(cr, 860 + k * 60, 150 + k * 14, 120, 10);
    SetColour(cr, kNightLight, 0.55);
    cairo_fill(cr);
  }
}

void Marsh(cairo_t* cr) {
  // Water from the horizon down, lighter where the moon lies on it.
  cairo_pattern_t* water = cairo_pattern_create_linear(0, kHorizon, 0, 768);
  cairo_pattern_add_color_stop_rgb(water, 0, kWaterLight.r, kWaterLight.g, kWaterLight.b);
  cairo_pattern_add_color_stop_rgb(water, 1, kNight.r, kNight.g, kNight.b);
  cairo_rectangle(cr, kWideScreen.x, kHorizon, kWideScreen.width, 768 - kHorizon);
  cairo_set_source(cr, water);
  cairo_fill(cr);
  cairo_pattern_destroy(water);
  for (int k = 0; k < 18; ++k) {
    cairo_new_path(cr);
    Ellipse(cr, 905 + (Scatter(k) - 0.5) * 60, kHorizon + 12 + k * 14, 20 + k * 3, 1.5);
    SetColour(cr, kChalkLight, 0.5 - k * 0.025);
    cairo_fill(cr);
  }
  // Far banks and the drowned chapel against the dusk.
  cairo_new_path(cr);
  cairo_move_to(cr, kWideScreen.x, kHorizon);
  for (double x = kWideScreen.x; x <= 1195; x += 40) cairo_line_to(cr, x, kHorizon - 8 - 10 * Scatter(int(x) + 40));
  cairo_line_to(cr, 1195, kHorizon + 6);
  cairo_line_to(cr, kWideScreen.x, kHorizon + 6);
  cairo_close_path(cr);
  Flat(cr, kMarsh);
  cairo_new_path(cr);
  cairo_rectangle(cr, 60, kHorizon - 70, 46, 66);
  cairo_move_to(cr, 52, kHorizon - 70);
  cairo_line_to(cr, 83, kHorizon - 120);
  cairo_line_to(cr, 114, kHorizon - 70);
  cairo_close_path(cr);
  Flat(cr, Shade(kMarsh, -0.35));
  Glow(cr, 83, kHorizon - 40, 22, kLantern, 0.8);
  // Reeds along both near banks.
  for (int k = 0; k < 90; ++k) {
    const bool left = k % 2 == 0;
    const double x = left ? kWideScreen.x + Scatter(k) * 420 : 700 + Scatter(k) * 495;
    const double base = 768 - Scatter(k + 70) * 170, h = 60 + Scatter(k + 140) * 110;
    cairo_new_path(cr);
    cairo_move_to(cr, x, base);
    cairo_curve_to(cr, x + 4, base - h * 0.5, x + 10 * (Scatter(k + 7) - 0.5), base - h * 0.8,
                   x + 14 * (Scatter(k + 9) - 0.3), base - h);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Shade(kMarsh, -0.3 - 0.3 * Scatter(k + 3)));
    cairo_stroke(cr);
  }
}

// Planks from the bottom edge into the marsh, with lantern posts beside them.
void Boardwalk(cairo_t* cr) {
  const double nearY = 768, farY = kHorizon + 40;
  for (int k = 0; k < 22; ++k) {
    const double t0 = k / 22.0, t1 = (k + 0.8) / 22.0;
    auto at = [&](double t, double side) {
      const double y = nearY + (farY - nearY) * std::pow(t, 0.7);
      const double cx = 300 + 180 * t, half = 150 * (1 - t) + 14;
      return std::pair{cx + side * half, y};
    };
    const auto [ax, ay] = at(t0, -1);
    const auto [bx, by] = at(t0, 1);
    const auto [cx, cy] = at(t1, 1);
    const auto [dx, dy] = at(t1, -1);
    cairo_new_path(cr);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, dx, dy);
    cairo_close_path(cr);
    Flat(cr, Shade(kWood, -0.15 * (k % 3) - 0.3 * t0));
  }
  // The posts shrink into the distance; the nearest carries the glint.
  const struct {
    double x, y, h;
  } posts[] = {{kPostX, kPostY, 150}, {205, 640, 170}, {470, 470, 80}, {405, 455, 70}, {505, 410, 45}};
  for (const auto& post : posts) {
    OutlinedLine(cr, post.x, post.y + post.h * 0.35, post.x, post.y - post.h * 0.55, post.h * 0.06, kWood);
    HangingLantern(cr, post.x, post.y - post.h * 0.45, post.h * 0.22);
  }
}

void MainMenuPicture(cairo_t* cr) {
  Sky(cr);
  Marsh(cr);
  Boardwalk(cr);
  // Dusk-kin eyes in the far reeds: they are coming.
  for (const auto& [x, y] : {std::pair{760.0, 640.0}, std::pair{1010.0, 600.0}, std::pair{-60.0, 610.0}})
    Eyes(cr, x - 7, x + 7, y, 4);
}

void GreetStrip(cairo_t* cr) {
  cairo_rectangle(cr, kGreetStrip.x, kGreetStrip.y, kGreetStrip.width, kGreetStrip.height);
  SetColour(cr, kNight, 0.85);
  cairo_fill(cr);
  OutlinedLine(cr, kGreetStrip.x, kGreetStrip.y + 1, kGreetStrip.x + kGreetStrip.width, kGreetStrip.y + 1, 2, kBrass);
}

// The pause menu: a tall panel, the big caption and a column of five buttons
// wide enough for "Main menu" in the big font, a close disc at its corner.
constexpr Box kPausePanel{142, 12, 740, 736};
constexpr Box kPauseCaption{162, 34, 700, 96};
constexpr Box kPauseButton{202, 0, 620, 100};
constexpr int kPauseButtonsTop = 146;
constexpr int kPauseButtonStep = 118;
constexpr Box kClose{808, 30, 58, 58};
// The big font's line leaves room for descenders below its capitals: a label
// centred on its plate hung the "p" of "Options" onto the plate's rim, so the
// labels stand this much higher and their letters centre on the face.
constexpr int kPauseLabelLift = 7;
// The hearth of home, on the main menu button's left end; the button's label
// stands in the room right of it, clear of it also while the hovered button
// grows its label.
constexpr int kHomeIconSize = 52;
constexpr int kHomeIconInset = 10;
constexpr int kHomeLabelGap = 12;
constexpr int kHomeRow = 3;

void CrossGlyph(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - r * 0.6, cy - r * 0.6);
  cairo_line_to(cr, cx + r * 0.6, cy + r * 0.6);
  cairo_move_to(cr, cx + r * 0.6, cy - r * 0.6);
  cairo_line_to(cr, cx - r * 0.6, cy + r * 0.6);
  cairo_set_line_width(cr, r * 0.3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, kInk);
  cairo_stroke(cr);
}

void HomeIcon(cairo_t* cr, Box box) {
  cairo_save(cr);
  cairo_translate(cr, box.x, box.y);
  Medallion(cr, box.width);
  const double s = box.width, c = s / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, c - s * 0.26, c + s * 0.22);
  cairo_line_to(cr, c - s * 0.26, c - s * 0.02);
  cairo_line_to(cr, c, c - s * 0.26);
  cairo_line_to(cr, c + s * 0.26, c - s * 0.02);
  cairo_line_to(cr, c + s * 0.26, c + s * 0.22);
  cairo_close_path(cr);
  Solid(cr, kWood);
  Glow(cr, c, c + s * 0.08, s * 0.16, kLantern, 0.9);
  Flame(cr, c, c + s * 0.18, s * 0.2, kFire, kLanternCore);
  cairo_restore(cr);
}

Box Row(Box button, int top, int step, int index) {
  return {button.x, top + step * index, button.width, button.height};
}

}  // namespace

void AddMainMenuLayout(Layout& layout) {
  AddImage(layout, "back", kWideScreen, MainMenuPicture);
  AddImage(layout, "en", kTitle,
           [](cairo_t* cr) { TitleLettering(cr, kTitle.CentreX(), kTitle.y + 14, kTitle.width, "The Dusk Road"); });
  AddImage(layout, "ru", kTitle,
           [](cairo_t* cr) { TitleLettering(cr, kTitle.CentreX(), kTitle.y + 14, kTitle.width, "Сумеречный путь"); });
  AddImage(layout, "strip", kGreetStrip, GreetStrip);
  AddBox(layout, "button/b2_play/pos", kPlay);
  AddBox(layout, "button/b2_play/label", kPlay);
  const char* rows[] = {"b1_shop", "b1_options", "b1_cloze"};
  for (int i = 0; i < 3; ++i) {
    const Box box = Row(kMenuButton, kMenuButtonsTop, kMenuButtonStep, i);
    AddBox(layout, std::string("button/") + rows[i] + "/pos", box);
    AddBox(layout, std::string("button/") + rows[i] + "/label", box);
  }
  AddButtonImage(layout, "button/b2_normal", kPlay, [](cairo_t* cr) { AmberPlate(cr, kPlay, false); });
  AddButtonImage(layout, "button/b2_over", kPlay, [](cairo_t* cr) { AmberPlate(cr, kPlay, true); });
  const Box first = Row(kMenuButton, kMenuButtonsTop, kMenuButtonStep, 0);
  AddButtonImage(layout, "button/b1_normal", first, [first](cairo_t* cr) { AmberPlate(cr, first, false); });
  AddButtonImage(layout, "button/b1_over", first, [first](cairo_t* cr) { AmberPlate(cr, first, true); });
  AddBox(layout, "text/greet", kGreet);
}

void AddIngameMenuLayout(Layout& layout) {
  AddImage(layout, "back", {kPausePanel.x, kPausePanel.y, kPausePanel.width + 12, kPausePanel.height + 12},
           [](cairo_t* cr) {
             Panel(cr, kPausePanel);
             Rule(cr, kPausePanel.x + 120, kPausePanel.x + kPausePanel.width - 120,
                  kPauseCaption.y + kPauseCaption.height + 4);
           });
  const char* rows[] = {"b1_resume", "b1_restart", "b1_levels", "b1_mmenu", "b1_options"};
  for (int i = 0; i < 5; ++i) {
    const Box box = Row(kPauseButton, kPauseButtonsTop, kPauseButtonStep, i);
    const int besideIcon = i == kHomeRow ? kHomeIconInset + kHomeIconSize + kHomeLabelGap : 0;
    const int rightInset = i == kHomeRow ? kHomeLabelGap : 0;
    AddBox(layout, std::string("button/") + rows[i] + "/pos", box);
    AddBox(layout, std::string("button/") + rows[i] + "/label",
           {box.x + besideIcon, box.y - kPauseLabelLift, box.width - besideIcon - rightInset, box.height});
  }
  AddBox(layout, "button/b3_close/pos", kClose);
  const Box first = Row(kPauseButton, kPauseButtonsTop, kPauseButtonStep, 0);
  AddButtonImage(layout, "button/b1_normal", first, [first](cairo_t* cr) { AmberPlate(cr, first, false); });
  AddButtonImage(layout, "button/b1_over", first, [first](cairo_t* cr) { AmberPlate(cr, first, true); });
  AddButtonImage(layout, "button/b3_normal", kClose, [](cairo_t* cr) { AmberDisc(cr, kClose, false, CrossGlyph); });
  AddButtonImage(layout, "button/b3_over", kClose, [](cairo_t* cr) { AmberDisc(cr, kClose, true, CrossGlyph); });
  const Box home = Row(kPauseButton, kPauseButtonsTop, kPauseButtonStep, kHomeRow);
  const Box icon{home.x + kHomeIconInset, home.y + (home.height - kHomeIconSize) / 2, kHomeIconSize, kHomeIconSize};
  AddImage(layout, "main_menu_ico", icon, [icon](cairo_t* cr) { HomeIcon(cr, icon); });
  AddBox(layout, "text/caption", kPauseCaption);
}

}  // namespace art
