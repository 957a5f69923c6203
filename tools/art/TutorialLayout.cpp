#include <algorithm>
#include <cmath>
#include <string>

#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"

namespace art {

namespace {

using namespace palette;

struct Point {
  double x, y;
};

// One page: the panel and an arrow ending just short of what the lesson is
// about, so that it never hides it; it starts at the panel's edge, or below
// its target where the way from the panel would cross the HUD's texts or a
// tower menu.
struct Page {
  const char* folder;
  Box panel;
  Point from;
  Point tip;
};

// The texts are laid in the game's 32-pixel font, about 30 characters to a
// line of the panel's well: the panels are as tall as their longest text
// needs. Most pages stand in the band under the HUD's counters and buttons,
// clear of every post of level 1-1 (spots at 190,385 415,230 896,563
// 560,330 640,560 360,470) and of the rings the tower menus open there; the
// spell page stands over the road, away from the sockets it points at.
constexpr int kTopBand = 70;
constexpr int kPanelLeft = 452;
const Page kPages[] = {
    {"t0", {kPanelLeft, kTopBand, 560, 220}, {462, 250}, {236, 373}},   // the first post
    {"t1", {kPanelLeft, kTopBand, 560, 220}, {24, 545}, {88, 447}},     // the Wick Post, under its marks
    {"t2", {kPanelLeft, 104, 500, 140}, {800, 110}, {846, 74}},         // the play button
    {"t3", {kPanelLeft, kTopBand, 560, 220}, {110, 430}, {40, 294}},    // the wave horn
    {"t4", {kPanelLeft, kTopBand, 560, 230}, {700, 300}, {852, 540}},   // the gate post, where its menu leaves room
    {"t5", {kPanelLeft, kTopBand, 560, 190}, {660, 260}, {640, 512}},   // the dark post
    {"t51", {kPanelLeft, kTopBand, 560, 140}, {660, 210}, {640, 512}},  // the same, lit
    {"t6", {kPanelLeft, kTopBand, 560, 140}, {880, 210}, {896, 462}},   // the gate tower
    {"t7", {kPanelLeft, kTopBand, 560, 220}, {860, 290}, {888, 402}},   // its ring, short of the upgrade's price
    {"t8", {150, 440, 560, 220}, {200, 660}, {88, 700}},                // the first spell
};

// Room the panel's ink band and shadow take round the text.
constexpr int kTextInset = 40;

constexpr double kShaft = 12.0, kHeadLength = 34.0, kHeadWidth = 36.0;

// A lantern-amber arrow with the ink outline of every picture.
void Arrow(cairo_t* cr, Point from, Point tip) {
  const double dx = tip.x - from.x, dy = tip.y - from.y;
  const double length = std::hypot(dx, dy);
  cairo_save(cr);
  cairo_translate(cr, from.x, from.y);
  cairo_rotate(cr, std::atan2(dy, dx));
  const double neck = length - kHeadLength;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -kShaft / 2);
  cairo_line_to(cr, neck, -kShaft / 2);
  cairo_line_to(cr, neck, -kHeadWidth / 2);
  cairo_line_to(cr, length, 0);
  cairo_line_to(cr, neck, kHeadWidth / 2);
  cairo_line_to(cr, neck, kShaft / 2);
  cairo_line_to(cr, 0, kShaft / 2);
  cairo_close_path(cr);
  cairo_restore(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Solid(cr, kLantern);
}

Box ArrowBox(Point from, Point tip) {
  constexpr int kMargin = 30;
  const int left = static_cast<int>(std::min(from.x, tip.x)) - kMargin;
  const int top = static_cast<int>(std::min(from.y, tip.y)) - kMargin;
  const int right = static_cast<int>(std::max(from.x, tip.x)) + kMargin;
  const int bottom = static_cast<int>(std::max(from.y, tip.y)) + kMargin;
  return {left, top, right - left, bottom - top};
}

// The skip button's two looks share one rectangle; the game writes "Skip
// tutorial" on it in the screens' 42-pixel font.
constexpr Box kSkip{694, 704, 320, 60};

}  // namespace

void AddTutorialLayout(Layout& layout) {
  for (const Page& page : kPages) {
    const std::string folder = page.folder;
    const Box panel = page.panel;
    // The panel's shadow falls 12 pixels below and right of it.
    AddImage(layout, folder + "/panel", {panel.x, panel.y, panel.width + 12, panel.height + 12},
             [panel](cairo_t* cr) { Panel(cr, panel); });
    const Point from = page.from, tip = page.tip;
    AddImage(layout, folder + "/arrow", ArrowBox(from, tip), [from, tip](cairo_t* cr) { Arrow(cr, from, tip); });
    layout.AddPicturelessBox(folder + "/text", panel.x + kTextInset, panel.y + kTextInset / 2,
                             panel.width - 2 * kTextInset, panel.height - kTextInset);
  }
}

void AddTutorialSkipLayout(Layout& layout) {
  AddButtonImage(layout, "button/b4_normal", kSkip, [](cairo_t* cr) { AmberPlate(cr, kSkip, false); });
  AddButtonImage(layout, "button/b4_over", kSkip, [](cairo_t* cr) { AmberPlate(cr, kSkip, true); });
}

}  // namespace art
