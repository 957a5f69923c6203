/*
 * Builds the options dialog into a Layout as one full-window picture, named boxes and hover-state
 * button images, all placed from the Box constants below. The first image dims the game, draws the
 * panel, its three rules and the two row icons. Every other image is a lambda that captures its
 * box and paints it with the glyph, plate, groove and thumb helpers here. The sound and music rows
 * share one geometry from RowAt, keyed only by a centre y. AddDisc, AddSwitch and AddVolumeRow
 * make each name by joining a group prefix with a state suffix.
 */
#include <cmath>
#include <string>

#include "tools/art/Emblems.h"
#include "tools/art/MapPlan.h"
#include "tools/art/ScreenLayouts.h"
#include "tools/art/ScreenParts.h"

namespace art {

namespace {

using namespace palette;

// Boxes are x, y, width, height, as Outset reads them; the panel spans x 172 to 852 and y 40 to
// 730.
constexpr Box kPanel{172, 40, 680, 690};
constexpr Box kTitle{212, 72, 600, 92};
constexpr Box kSoundsCaption{232, 180, 560, 50};
constexpr Box kGameCaption{212, 404, 260, 48};
constexpr Box kWindowCaption{492, 404, 340, 48};
// The close disc's right edge at 836 sits 16 pixels inside the panel's right edge at 852.
constexpr Box kMenu{784, 66, 52, 52};
constexpr Box kCheat{316, 472, 52, 52};
constexpr Box kOk{392, 620, 240, 92};
constexpr Box kWindowSwitch{512, 452, 290, 84};
constexpr Box kFullscreenSwitch{512, 546, 290, 60};
// Centre y of each volume row; the rows are 72 apart, so the 56-tall thumbs of the two rows keep a
// 16 pixel gap.
constexpr int kSoundRowY = 268;
constexpr int kMusicRowY = 340;
// Centre x of the speaker and note icons, left of each row's minus disc, which starts at x 268.
constexpr int kIconX = 232;

// One volume row: a minus disc, the groove with its lit bar and thumb, a plus
// disc. The thumb starts at the bar's right end.
struct VolumeRow {
  // Each box is placed from the row's centre y, and all five share one vertical centre.
  Box down, back, bar, thumb, up;
};

// For cy 268, the minus disc spans y 242 to 294 and the groove 248 to 288. The bar runs x 336 to
// 688, 6 pixels inside the groove at each end, and the thumb's x 652 to 688 ends at the bar's
// right end.
VolumeRow RowAt(int cy) {
  return {{268, cy - 26, 52, 52},
          {330, cy - 20, 364, 40},
          {336, cy - 14, 352, 28},
          {652, cy - 28, 36, 56},
          {706, cy - 26, 52, 52}};
}

// The fresh path keeps any earlier path from being stroked too. Width and round cap stay set on
// the context after the stroke, which consumes the path.
void InkLine(cairo_t* cr, double x1, double y1, double x2, double y2, double width) {
  cairo_new_path(cr);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, kInk);
  cairo_stroke(cr);
}

// A bar 1.4 r long and 0.4 r thick, centred on the disc.
void MinusGlyph(cairo_t* cr, double cx, double cy, double r) {
  InkLine(cr, cx - r * 0.7, cy, cx + r * 0.7, cy, r * 0.4);
}

void PlusGlyph(cairo_t* cr, double cx, double cy, double r) {
  // Plus is the minus bar with a vertical bar of the same size crossing it.
  MinusGlyph(cr, cx, cy, r);
  InkLine(cr, cx, cy - r * 0.7, cx, cy + r * 0.7, r * 0.4);
}

void CrossGlyph(cairo_t* cr, double cx, double cy, double r) {
  // Two diagonals reaching 0.55 r from the centre along each axis.
  const double d = r * 0.55;
  InkLine(cr, cx - d, cy - d, cx + d, cy + d, r * 0.38);
  InkLine(cr, cx - d, cy + d, cx + d, cy - d, r * 0.38);
}

// The debug keys: a beetle, as programmers draw a bug.
void BugGlyph(cairo_t* cr, double cx, double cy, double r) {
  // Three legs at heights -0.35, 0 and 0.35 r, each rising 0.2 r from right to left.
  for (const double dy : {-0.35, 0.0, 0.35}) {
    InkLine(cr, cx - r * 0.75, cy + r * (dy - 0.1), cx + r * 0.75, cy + r * (dy + 0.1), r * 0.12);
  }
  // Two antennae spread outward from above the head.
  InkLine(cr, cx - r * 0.15, cy - r * 0.55, cx - r * 0.45, cy - r * 0.85, r * 0.12);
  InkLine(cr, cx + r * 0.15, cy - r * 0.55, cx + r * 0.45, cy - r * 0.85, r * 0.12);
  cairo_new_path(cr);
  // The scale makes the unit circle an ellipse of radii 0.42 r by 0.6 r. Cairo keeps the path
  // through restore, while the fill that follows uses the untouched transform.
  cairo_save(cr);
  cairo_translate(cr, cx, cy + r * 0.08);
  cairo_scale(cr, r * 0.42, r * 0.6);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  // The head, a circle of radius 0.22 r above the body.
  cairo_arc(cr, cx, cy - r * 0.52, r * 0.22, 0, 2 * M_PI);
  cairo_fill(cr);
}

// The body polygon is filled first; the two sound waves then reuse the same parchment source,
// stroked on the right between -0.8 and 0.8 radians.
void SpeakerIcon(cairo_t* cr, double cx, double cy) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 16, cy - 6);
  cairo_line_to(cr, cx - 8, cy - 6);
  cairo_line_to(cr, cx + 2, cy - 15);
  cairo_line_to(cr, cx + 2, cy + 15);
  cairo_line_to(cr, cx - 8, cy + 6);
  cairo_line_to(cr, cx - 16, cy + 6);
  cairo_close_path(cr);
  SetColour(cr, kParchment);
  cairo_fill(cr);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const double r : {9.0, 16.0}) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + 2, cy, r, -0.8, 0.8);
    cairo_stroke(cr);
  }
}

// Two notes 20 pixels apart: each is an elliptic head low on the left and a stem of 26 pixels
// rising from it, then one slanted beam joins the stem tops.
void NoteIcon(cairo_t* cr, double cx, double cy) {
  SetColour(cr, kParchment);
  for (const double x : {cx - 10.0, cx + 10.0}) {
    cairo_new_path(cr);
    Ellipse(cr, x - 3, cy + 11, 7, 5);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 2, cy - 14, 3, 26);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 8, cy - 14);
  cairo_line_to(cr, cx + 15, cy - 18);
  cairo_line_to(cr, cx + 15, cy - 11);
  cairo_line_to(cr, cx - 8, cy - 7);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// The 1 pixel inset keeps the 2-pixel stroke, half of which falls outside the path, inside the
// box. A radius of half the height less 1 gives fully round ends.
void Groove(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 1, box.y + 1, box.width - 2, box.height - 2, box.height / 2.0 - 1);
  SetColour(cr, kNight);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kBrass, 0.8);
  cairo_stroke(cr);
}

// The lit part of the groove, filling up from the left.
void LitBar(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  RoundedRect(cr, box.x, box.y, box.width, box.height, box.height / 2.0);
  // A vertical gradient from core light through lantern to fire. The pattern can be destroyed
  // after the fill because cairo holds its own reference once it is set as the source.
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, box.y, 0, box.y + box.height);
  cairo_pattern_add_color_stop_rgb(fill, 0, kLanternCore.r, kLanternCore.g, kLanternCore.b);
  cairo_pattern_add_color_stop_rgb(fill, 0.45, kLantern.r, kLantern.g, kLantern.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, kFire.r, kFire.g, kFire.b);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

// Solid fills and outlines the plate and consumes the path; the glow and a 3-pixel grip line, 28
// pixels long on a 56-tall thumb, go over it.
void Thumb(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 2, box.y + 2, box.width - 4, box.height - 4, 9);
  Solid(cr, kBrass);
  Glow(cr, box.CentreX(), box.CentreY(), box.width * 0.45, kLanternCore, 0.8);
  InkLine(cr, box.CentreX(), box.y + 14, box.CentreX(), box.y + box.height - 14, 3);
}

// A switch: dark when it is not the choice, rimmed with light under the
// mouse, a lit amber plate when chosen.
void ChosenPlate(cairo_t* cr, Box box) {
  // The plate is inset by 2, so its 3-pixel rim stays within the box.
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 2, box.y + 2, box.width - 4, box.height - 4, box.height * 0.3);
  SetColour(cr, kNightLight);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  SetColour(cr, kLanternLight);
  cairo_stroke(cr);
  Glow(cr, box.CentreX(), box.CentreY(), box.width * 0.4, kLantern, 0.35);
}

// The shadow is shifted 6 right and 8 down and shrunk by 6. For a 290 by 84 switch it reaches x +
// 290 and y + 86, inside the image box of width + 8 and height + 10 that AddSwitch gives it.
void SwitchShadow(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 6, box.y + 8, box.width - 6, box.height - 6, box.height * 0.3);
  SetColour(cr, kOutline, 0.55);
  cairo_fill(cr);
}

// Grows the box by `by` on every side: the window switch outset by 4 is {508, 448, 298, 92}.
Box Outset(Box box, int by) { return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by}; }

// The two images share one box and differ only in AmberDisc's flag: the `in` name gets false and
// the `over` name gets true.
void AddDisc(Layout& layout, const std::string& group, const std::string& in, const std::string& over, Box box,
             const Glyph& glyph) {
  AddButtonImage(layout, group + in, box, [box, glyph](cairo_t* cr) { AmberDisc(cr, box, false, glyph); });
  AddButtonImage(layout, group + over, box, [box, glyph](cairo_t* cr) { AmberDisc(cr, box, true, glyph); });
}

void AddSwitch(Layout& layout, const std::string& group, Box box, const std::string& unselected,
               const std::string& hover, const std::string& selected, const std::string& shadow) {
  // The mode to choose looks like every button of the game; the mode in use
  // is a dark plate ringed in lantern light, which nothing more can press.
  const Box room = Outset(box, 4);
  // Each plate image is given the box outset by 4 while still drawing the unpadded box, leaving a
  // 4 pixel margin on every side.
  AddButtonImage(layout, group + unselected, room, [box](cairo_t* cr) { AmberPlate(cr, box, false); });
  AddButtonImage(layout, group + hover, room, [box](cairo_t* cr) { AmberPlate(cr, box, true); });
  AddButtonImage(layout, group + selected, room, [box](cairo_t* cr) { ChosenPlate(cr, box); });
  // The shadow is a plain image with its own box, not a button image.
  AddImage(layout, group + shadow, {box.x, box.y, box.width + 8, box.height + 10},
           [box](cairo_t* cr) { SwitchShadow(cr, box); });
}

// For "sound" the group is "main_options/sound/sound", giving "main_options/sound/sound_back",
// "_bar" and "_begunok". The groove is a plain image, while the bar and thumb are button images.
// The discs go under "buttons/sound_dec/" and "buttons/sound_inc/".
void AddVolumeRow(Layout& layout, const std::string& name, int cy) {
  const VolumeRow row = RowAt(cy);
  const std::string group = "main_options/" + name + "/" + name;
  AddImage(layout, group + "_back", row.back, [row](cairo_t* cr) { Groove(cr, row.back); });
  AddButtonImage(layout, group + "_bar", row.bar, [row](cairo_t* cr) { LitBar(cr, row.bar); });
  AddButtonImage(layout, group + "_begunok", row.thumb, [row](cairo_t* cr) { Thumb(cr, row.thumb); });
  AddDisc(layout, "buttons/" + name + "_dec/", "b_in", "b_ac", row.down, MinusGlyph);
  AddDisc(layout, "buttons/" + name + "_inc/", "b_in", "b_ac", row.up, PlusGlyph);
}

}  // namespace

void AddOptionsLayout(Layout& layout) {
  // The game dims beneath the dialog across the whole window, side strips
  // included.
  AddImage(layout, "title", {kMapLeft, 0, kMapWidth, kMapHeight}, [](cairo_t* cr) {
    cairo_rectangle(cr, kMapLeft, 0, kMapWidth, kMapHeight);
    SetColour(cr, kOutline, 0.55);
    cairo_fill(cr);
    Panel(cr, kPanel);
    // The first rule lies 6 pixels under the title box (72 + 92 + 6 = 170) and spans x 312 to 712.
    Rule(cr, kPanel.x + 140, kPanel.x + kPanel.width - 140, kTitle.y + kTitle.height + 6);
    // This rule at y 390 parts the volume rows from the two captions, which start at y 404.
    Rule(cr, kPanel.x + 60, kPanel.x + kPanel.width - 60, 390);
    // The last rule at y 612 lies 8 pixels above the OK plate.
    Rule(cr, kPanel.x + 140, kPanel.x + kPanel.width - 140, 612);
    SpeakerIcon(cr, kIconX, kSoundRowY);
    NoteIcon(cr, kIconX, kMusicRowY);
  });
  AddBox(layout, "main_options/options_title", kTitle);
  AddBox(layout, "main_options/sounds_and_music", kSoundsCaption);
  AddBox(layout, "main_options/game_type", kGameCaption);
  AddBox(layout, "main_options/window_type", kWindowCaption);
  AddDisc(layout, "buttons/menu/", "menu_in", "menu_ac", kMenu, CrossGlyph);
  // One plate lies under every button of the dialog; each draws its own
  // shadow, so the shared plate is an empty box.
  AddBox(layout, "buttons/menu/menu_sh", kMenu);
  AddButtonImage(layout, "buttons/close/ok_in", kOk, [](cairo_t* cr) { AmberPlate(cr, kOk, false); });
  AddButtonImage(layout, "buttons/close/ok_ac", kOk, [](cairo_t* cr) { AmberPlate(cr, kOk, true); });
  // The caption box is the OK plate inset by 10 across and 6 down: {402, 626, 220, 80}.
  AddBox(layout, "buttons/close/close_caption", {kOk.x + 10, kOk.y + 6, kOk.width - 20, kOk.height - 12});
  AddDisc(layout, "buttons/cheat/", "cheat_in", "cheat_ac", kCheat, BugGlyph);
  AddVolumeRow(layout, "sound", kSoundRowY);
  AddVolumeRow(layout, "music", kMusicRowY);
  // The suffixes go in AddSwitch's order (unselected, hover, selected, shadow), so "window_ac" is
  // the hover image and "window_in" the selected one.
  AddSwitch(layout, "main_options/window/", kWindowSwitch, "window_nonselected", "window_ac", "window_in", "window_sh");
  // Each name is this group plus the suffix, for example "main_options/fullscreen/main_menu_in"
  // for the selected plate.
  AddSwitch(layout, "main_options/fullscreen/", kFullscreenSwitch, "fullscreen_nonselected", "fullscreen_ac",
            "main_menu_in", "main_menu_sh");
}

}  // namespace art
