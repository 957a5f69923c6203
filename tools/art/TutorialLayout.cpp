#include <algorithm>
#include <cmath>
#include <optional>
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
// about, so that it never hides it; it starts at the panel's edge, or beside
// its target where the way from the panel would cross the HUD, a post or the
// marks and prices of a tower menu. A page about a plinth, a tower or a menu
// item marks the middle of the one it was drawn for: the game moves the
// arrow with the lesson to the one the player can act on.
struct Page {
  const char* folder;
  Box panel;
  Point from;
  Point tip;
  std::optional<Point> target;
};

// The texts are laid in the game's 32-pixel font, 37 pixels a line, about 19
// characters to a line of a narrow panel's well: the panels are as tall as
// their longest text needs. The pages of level 1-1 stand at the top right,
// under the HUD's buttons and clear of every post of the level (spots at
// 190,385 415,230 896,563 560,330 640,560 360,470), of the towers built on
// them and of the rings the tower menus open there; the spell page of 1-2
// stands over the lower road's bend, away from its posts and from the
// sockets it points at.
constexpr int kTop = 76;
constexpr int kLeft = 606;
constexpr int kWidth = 394;
constexpr int PanelHeight(int lines) { return lines * 37 + 44; }
// The middles of 1-1's first, gate and dark posts, of the tower on the gate
// post as it shows, of the Wick Post in the first post's menu, and of the
// double chevron in the gate tower's ring.
constexpr Point kFirstPost{190, 385};
constexpr Point kGatePost{896, 563};
constexpr Point kGateTower{896, 527};
constexpr Point kDarkPost{640, 560};
constexpr Point kFirstPostsWickPost{110, 385};
constexpr Point kGateTowersSecondTier{896, 459};
const Page kPages[] = {
    {"t0", {kLeft, kTop, kWidth, PanelHeight(7)}, {600, 360}, {236, 373}, kFirstPost},
    {"t1", {kLeft, kTop, kWidth, PanelHeight(6)}, {6, 430}, {75, 400}, kFirstPostsWickPost},  // beside its marks
    {"t2", {kLeft, 120, kWidth, PanelHeight(2)}, {820, 124}, {846, 74}, {}},                  // the play button
    {"t3", {kLeft, kTop, kWidth, PanelHeight(6)}, {110, 430}, {40, 294}, {}},                 // the wave horn
    {"t4", {kLeft, kTop, kWidth, PanelHeight(7)}, {770, 370}, {852, 540}, kGatePost},  // where its menu leaves room
    {"t5", {kLeft, kTop, kWidth, PanelHeight(4)}, {652, 262}, {640, 512}, kDarkPost},
    {"t51", {kLeft, kTop, kWidth, PanelHeight(2)}, {652, 188}, {640, 512}, kDarkPost},  // the same, lit
    {"t6", {kLeft, kTop, kWidth, PanelHeight(3)}, {890, 225}, {896, 462}, kGateTower},
    // The gate tower's ring, short of the upgrade's price.
    {"t7", {kLeft, kTop, kWidth, PanelHeight(6)}, {876, 336}, {888, 402}, kGateTowersSecondTier},
    {"t8", {548, 462, 452, PanelHeight(5)}, {160, 548}, {82, 691}, {}},  // the first spell, from above
};

// Room the panel's ink band and shadow take round the text: beside it, and
// above and below it.
constexpr int kTextInset = 30;
constexpr int kTextInsetY = 20;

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
    layout.AddPicturelessBox(folder + "/text", panel.x + kTextInset, panel.y + kTextInsetY,
                             panel.width - 2 * kTextInset, panel.height - 2 * kTextInsetY);
    if (page.target)
      layout.AddPicturelessBox(folder + "/target", static_cast<int>(page.target->x) - 1,
                               static_cast<int>(page.target->y) - 1, 2, 2);
  }
}

void AddTutorialSkipLayout(Layout& layout) {
  AddButtonImage(layout, "button/b4_normal", kSkip, [](cairo_t* cr) { AmberPlate(cr, kSkip, false); });
  AddButtonImage(layout, "button/b4_over", kSkip, [](cairo_t* cr) { AmberPlate(cr, kSkip, true); });
}

}  // namespace art
