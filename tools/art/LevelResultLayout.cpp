#include <cmath>
#include <string>

#include "tools/art/Emblems.h"
#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"

namespace art {

namespace {

using namespace palette;

// The result stands below the HUD's counters, which show the hearth and the
// coins the level ended with, and covers the rest of the level.
constexpr int kTop = 122;
constexpr Box kPanel{152, kTop + 74, 720, 516};
// The title's ribbon is wider than the panel: the big font's longest title
// ("The lamps went out") needs about 900 pixels, the width of the ribbon's
// band between its tails. The letters of a ribbon stand between its band's
// stitches, 6 inside its edges. The fonts draw their letters low in the
// line a box centres (the big one from 14 to 92 of its 80 with the
// descenders, the screens' one from 7 to 49 of its 42), so a box stands
// above the middle between the stitches: the title's 13, the difficulty's
// 7.
constexpr Box kBanner{16, kTop, 992, 112};
constexpr Box kTitle{62, kTop - 6, 900, 93};
constexpr Box kDifficulty{352, kTop + 104, 320, 66};
constexpr Box kDifficultyText{372, kTop + 108, 280, 42};
constexpr Box kStars[] = {{360, kTop + 188, 84, 84}, {462, kTop + 170, 100, 100}, {580, kTop + 188, 84, 84}};
constexpr int kTextLeft = 182, kTextWidth = 660, kTextHeight = 46;
constexpr int kLevelNameY = kTop + 290, kRuleY = kTop + 318;

// The score lines from the top, by the middle of each. The combo bonus is
// left empty by the game; its line parts the level's score from the records.
struct ScoreLine {
  const char* anchor;
  int centreY;
};
constexpr ScoreLine kScoreLines[] = {{"killScore", kRuleY + 26},   {"lifeBonus", kRuleY + 66},
                                     {"totalScore", kRuleY + 106}, {"goldBonus", kRuleY + 132},
                                     {"bestScore", kRuleY + 160},  {"gems", kRuleY + 198}};

struct ResultButton {
  const char* name;
  Glyph glyph;
};
// Astride the panel's foot.
constexpr int kButtonSize = 96, kButtonsTop = kPanel.y + kPanel.height - kButtonSize / 2;
const ResultButton kButtons[] = {{"menu", ListGlyph}, {"restart", RestartGlyph}, {"done", TickGlyph}};

const Rgb kVictory = Shade(kFire, -0.32), kDefeat = kDusk;

void StarPath(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double rr = i % 2 ? r * 0.47 : r;
    cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
  }
  cairo_close_path(cr);
}

void StarSocket(cairo_t* cr, Box box) {
  StarPath(cr, box.CentreX(), box.CentreY(), box.width * 0.42);
  SetColour(cr, kOutline, 0.65);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, kBrass, 0.55);
  cairo_stroke(cr);
}

void BigStar(cairo_t* cr, Box box) {
  const double cx = box.CentreX(), cy = box.CentreY(), r = box.width * 0.42;
  Glow(cr, cx, cy, box.width * 0.5, kLanternLight, 0.7);
  StarPath(cr, cx, cy, r);
  cairo_set_line_width(cr, 5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, kInk);
  cairo_stroke(cr);
  Star(cr, cx, cy, r, kCoin);
  Star(cr, cx, cy + r * 0.04, r * 0.55, Shade(kCoin, 0.45));
}

// Where a won level shows its stars, a lost one shows its lantern gone out,
// a wisp of smoke rising from it; (x, y) is the middle of its foot.
void SnuffedLantern(cairo_t* cr, double x, double y, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -118);
  cairo_curve_to(cr, 14, -126, -12, -132, 4, -140);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, kChalk, 0.35);
  cairo_stroke(cr);
  cairo_new_path(cr);
  RoundedRect(cr, -26, -86, 52, 70, 10);
  Solid(cr, Shade(kNightBlue, 0.1));
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -30);
  cairo_line_to(cr, 0, -44);
  cairo_set_line_width(cr, 3);
  SetColour(cr, kOutline);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, -36, -84);
  cairo_line_to(cr, 0, -110);
  cairo_line_to(cr, 36, -84);
  cairo_close_path(cr);
  Solid(cr, Shade(kBrass, -0.35));
  Circle(cr, 0, -114, 7);
  cairo_set_line_width(cr, 3);
  SetColour(cr, Shade(kBrass, -0.35));
  cairo_stroke(cr);
  cairo_new_path(cr);
  RoundedRect(cr, -34, -18, 68, 14, 4);
  Solid(cr, Shade(kBrass, -0.35));
  cairo_restore(cr);
}

void Back(cairo_t* cr, bool won) {
  Panel(cr, kPanel, won ? kNightBlue : Shade(kDusk, -0.35));
  if (won)
    for (const Box& star : kStars) StarSocket(cr, star);
  else
    SnuffedLantern(cr, 512, kRuleY - 14, 1.0);
  Rule(cr, kTextLeft + 60, kTextLeft + kTextWidth - 60, kRuleY);
  Ribbon(cr, kBanner, won ? kVictory : kDefeat, 46);
}

Box TextBox(int centreY) { return {kTextLeft, centreY - kTextHeight / 2, kTextWidth, kTextHeight}; }

}  // namespace

void AddLevelResultLayout(Layout& layout) {
  const Box back{kBanner.x, kBanner.y, kBanner.width + 12, kPanel.y + kPanel.height + 12 - kBanner.y};
  AddImage(layout, "back_win", back, [](cairo_t* cr) { Back(cr, true); });
  AddImage(layout, "back_lose", back, [](cairo_t* cr) { Back(cr, false); });
  AddImage(layout, "diffictly", kDifficulty, [](cairo_t* cr) { Ribbon(cr, kDifficulty, Shade(kBrass, -0.35), 26); });
  AddImage(layout, "diffictly_lose", kDifficulty, [](cairo_t* cr) { Ribbon(cr, kDifficulty, kNightLight, 26); });
  // The game hides both labels at either end of a level, so each panel
  // carries its own title ribbon; the labels repeat them for a screen that
  // shows them.
  AddImage(layout, "victory_label", kBanner, [](cairo_t* cr) { Ribbon(cr, kBanner, kVictory, 46); });
  AddImage(layout, "defeat_label", kBanner, [](cairo_t* cr) { Ribbon(cr, kBanner, kDefeat, 46); });
  for (int i = 0; i < 3; ++i)
    AddImage(layout, "star" + std::to_string(i), kStars[i], [star = kStars[i]](cairo_t* cr) { BigStar(cr, star); });

  for (int k = 0; k < 3; ++k) {
    const Box box{512 - kButtonSize / 2 + (k - 1) * 124, kButtonsTop, kButtonSize, kButtonSize};
    AddButtonImage(layout, std::string("button/") + kButtons[k].name, box,
                   [box, glyph = kButtons[k].glyph](cairo_t* cr) { AmberDisc(cr, box, false, glyph); });
  }

  AddBox(layout, "text/levelResult", kTitle);
  AddBox(layout, "text/gameName", kDifficultyText);
  AddBox(layout, "text/levelName", TextBox(kLevelNameY));
  for (const ScoreLine& line : kScoreLines) AddBox(layout, std::string("text/") + line.anchor, TextBox(line.centreY));
  // A result shows one outcome and never loads the other's pictures, nor
  // the labels that neither shows.
  layout.PutOnPage({"back_win", "diffictly"}, "won");
  layout.PutOnPage({"back_lose", "diffictly_lose"}, "lost");
  layout.PutOnPage({"victory_label", "defeat_label"}, "labels");
}

}  // namespace art
