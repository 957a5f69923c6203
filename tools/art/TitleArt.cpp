/*
 * Paints the title art with Cairo: a lit hanging lantern, the name in gilded letters with a red
 * seal over a ruled subtitle, and the two start-up logos. TitleLettering builds its letters as a
 * path for GildPath to fill with gold and edge in ink. GuildLogo sets HangingLantern in its crest,
 * and TitleCard is TitleLettering fitted to a card. TitleLettering and GuildLogo save and restore
 * the context, but HangingLantern leaves its last line width and source set.
 */
#include "tools/art/TitleArt.h"

#include <cmath>

#include "tools/art/Emblems.h"
#include "tools/art/Paint.h"

namespace art {

namespace {

using namespace palette;

// Gold from light to deep down the letters, an ink edge round them.
void GildPath(cairo_t* cr, double top, double bottom) {
  // The gradient is set in user space from top to bottom, so the caller must pass the letters' own
  // span for the stops to fall on them; the deep end multiplies the lantern colour by 0.8, 0.6 and
  // 0.4 per channel.
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(gold, 0, kLanternCore.r, kLanternCore.g, kLanternCore.b);
  cairo_pattern_add_color_stop_rgb(gold, 0.45, kLanternLight.r, kLanternLight.g, kLanternLight.b);
  cairo_pattern_add_color_stop_rgb(gold, 1, kLantern.r * 0.8, kLantern.g * 0.6, kLantern.b * 0.4);
  cairo_set_source(cr, gold);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gold);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, kInk);
  cairo_stroke(cr);
}

}  // namespace

void HangingLantern(cairo_t* cr, double cx, double cy, double size) {
  // The glass is 0.62 as wide as it is tall, and every part is placed in fractions of w and h
  // about (cx, cy): at size 40 the glass is 24.8 wide and spans cy - 18 down to cy + 16.
  const double w = size * 0.62, h = size;
  Glow(cr, cx, cy, size * 1.6, kLantern, 0.55);
  // Ring and cap.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - h * 0.78, size * 0.12, 0, 2 * M_PI);
  cairo_set_line_width(cr, size * 0.05);
  SetColour(cr, kBrass);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w * 0.62, cy - h * 0.45);
  cairo_line_to(cr, cx, cy - h * 0.7);
  cairo_line_to(cr, cx + w * 0.62, cy - h * 0.45);
  cairo_close_path(cr);
  Solid(cr, kBrass);
  // The glass with its flame.
  cairo_new_path(cr);
  RoundedRect(cr, cx - w / 2, cy - h * 0.45, w, h * 0.85, size * 0.06);
  cairo_pattern_t* glass = cairo_pattern_create_radial(cx, cy, 0, cx, cy, h * 0.5);
  cairo_pattern_add_color_stop_rgb(glass, 0, kLanternCore.r, kLanternCore.g, kLanternCore.b);
  cairo_pattern_add_color_stop_rgb(glass, 1, kLantern.r, kLantern.g, kLantern.b);
  cairo_set_source(cr, glass);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(glass);
  cairo_set_line_width(cr, size * 0.05);
  SetColour(cr, kInk);
  cairo_stroke(cr);
  Flame(cr, cx, cy + h * 0.2, h * 0.45, kFire, kLanternCore);
  // Bars and base.
  for (double bx : {cx - w / 6, cx + w / 6})
    OutlinedLine(cr, bx, cy - h * 0.45, bx, cy + h * 0.4, size * 0.035, kBrass);
  cairo_new_path(cr);
  // The base plate starts at 0.38h, just above the glass's lower edge at 0.4h, so it covers that
  // seam.
  RoundedRect(cr, cx - w * 0.6, cy + h * 0.38, w * 1.2, h * 0.12, size * 0.03);
  Solid(cr, kBrass);
}

void TitleLettering(cairo_t* cr, double cx, double top, double width, const char* subtitle) {
  cairo_save(cr);
  cairo_select_font_face(cr, kTitleFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, "LANTERNFALL", &extents);
  // Text width grows linearly with font size, so one measurement at 100 gives the size at which
  // the name plus 0.9 em for the seal fills width: an advance of 800 at size 100 and a width of
  // 890 give size 100.
  const double size = 100 * width / (extents.x_advance + 100 * 0.9);
  cairo_set_font_size(cr, size);
  cairo_text_extents(cr, "LANTERNFALL", &extents);
  const double total = extents.x_advance + size * 0.9;
  const double left = cx - total / 2, baseline = top + size * 0.95;
  // A glow along the letters that fades out well inside the picture.
  for (double along : {-0.3, 0.0, 0.3})
    Glow(cr, cx + along * total, baseline - size * 0.35, size * 0.9, kLantern, 0.25);
  cairo_new_path(cr);
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, "LANTERNFALL");
  GildPath(cr, baseline - size * 0.75, baseline);
  // The "2" in a flame-red seal after the name.
  const double sealX = left + extents.x_advance + size * 0.48, sealY = baseline - size * 0.36;
  Circle(cr, sealX, sealY, size * 0.42);
  SetColour(cr, kFire);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  SetColour(cr, kInk);
  cairo_stroke(cr);
  cairo_set_font_size(cr, size * 0.62);
  cairo_new_path(cr);
  CentredText(cr, "2", sealX, sealY + size * 0.22);
  SetColour(cr, kLanternCore);
  cairo_fill(cr);
  // The subtitle between two fading rules.
  cairo_select_font_face(cr, kTitleFace, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size * 0.42);
  const double subtitleY = baseline + size * 0.62;
  cairo_new_path(cr);
  CentredText(cr, subtitle, cx, subtitleY);
  SetColour(cr, kParchment);
  cairo_fill(cr);
  // extents now holds the subtitle's, so each rule starts 0.25 size beyond its end and runs 1.4
  // size outward.
  cairo_text_extents(cr, subtitle, &extents);
  for (int side : {-1, 1}) {
    const double inner = cx + side * (extents.x_advance / 2 + size * 0.25);
    OutlinedLine(cr, inner, subtitleY - size * 0.14, inner + side * size * 1.4, subtitleY - size * 0.14, 2, kBrass);
  }
  cairo_restore(cr);
}

void GuildLogo(cairo_t* cr, double width, double height) {
  // The crest's centre sits at crest + 10 with radius crest, so its top edge is 10 pixels below
  // the picture's top; twelve stars ring it 26 inside the rim, one every 30 degrees.
  const double cx = width / 2, crest = height * 0.34;
  cairo_save(cr);
  // A round crest of night with a brass rim and the guild's lantern in it.
  Circle(cr, cx, crest + 10, crest);
  SetColour(cr, kNightBlue);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 8);
  SetColour(cr, kBrass);
  cairo_stroke(cr);
  Circle(cr, cx, crest + 10, crest - 12);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kLanternLight, 0.6);
  cairo_stroke(cr);
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6;
    Star(cr, cx + std::cos(a) * (crest - 26), crest + 10 + std::sin(a) * (crest - 26), 5, kLanternLight);
  }
  HangingLantern(cr, cx, crest + 24, crest * 0.75);
  // The name in spaced capitals below.
  cairo_select_font_face(cr, kPlainFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, height * 0.1);
  cairo_new_path(cr);
  CentredText(cr, "LAMPLIGHTERS GUILD", cx, height * 0.86);
  SetColour(cr, kParchment);
  cairo_fill(cr);
  cairo_select_font_face(cr, kTitleFace, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, height * 0.055);
  cairo_new_path(cr);
  CentredText(cr, "keepers of the light since the first dusk", cx, height * 0.96);
  SetColour(cr, kLanternLight, 0.85);
  cairo_fill(cr);
  cairo_restore(cr);
}

void TitleCard(cairo_t* cr, double width, double height) {
  TitleLettering(cr, width / 2, height * 0.22, width * 0.9, "The Dusk Road");
}

}  // namespace art
