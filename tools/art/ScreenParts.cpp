/*
 * Draws the shared pieces of the menu screens with cairo: skies that fill the whole 1024 x 768
 * design area, the parchment panel, ribbons, rules, gem wells, amber plates and discs, tabs, and
 * ink glyphs. AddImage, AddButtonImage and AddBox put each drawing into a Layout cell, wrapped by
 * InDesign so that callers keep writing design coordinates. The glyphs build their paths only from
 * fractions of the radius they are given, so AmberDisc can scale each glyph to its face. Every
 * helper draws on the caller's context, and Panel and Ribbon set back the fill rule and dash they
 * change before returning, so later drawings see the defaults.
 */
#include "tools/art/ScreenParts.h"

#include <cmath>
#include <initializer_list>

#include "tools/art/Emblems.h"

namespace art {

namespace {

using namespace palette;

// Shifts the origin by the box's top-left so that a drawing written in design coordinates lands at
// the cell's origin: a box at (100, 40) draws its design point (110, 50) at (10, 10). The box and
// the drawing are captured by value, so the lambda outlives its arguments.
Drawing InDesign(Box box, const Drawing& draw) {
  return [box, draw](cairo_t* cr) {
    cairo_translate(cr, -box.x, -box.y);
    draw(cr);
  };
}

void VerticalGradient(cairo_t* cr, double top, double bottom, Rgb from, Rgb to, double alpha = 1.0) {
  // Both stops share one alpha, so only the colour changes down the gradient. The pattern is
  // released right after cairo_set_source, because cairo keeps its own reference for as long as
  // the pattern is the source.
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgba(fill, 0, from.r, from.g, from.b, alpha);
  cairo_pattern_add_color_stop_rgba(fill, 1, to.r, to.g, to.b, alpha);
  cairo_set_source(cr, fill);
  cairo_pattern_destroy(fill);
}

// Faint stains along the parchment band, the same on every build. Each is
// filled only where it shows: the panels are large and drawn at every build.
void Stains(cairo_t* cr, Box box) {
  // The positions come from fractional parts, not a random source, so every build draws the same
  // stains. For example, k = 0 gives along 0.13 and r 14; k = 1 gives along about 0.748 and r
  // about 30.6.
  const Rgb tea = Shade(kParchment, -0.4);
  for (int k = 0; k < 16; ++k) {
    const double along = std::fmod(k * 0.618034 + 0.13, 1.0), r = 14 + 22 * std::fmod(k * 0.7548, 1.0);
    const bool across = k % 2 == 0, far = k % 4 >= 2;
    // Even k lie along the top or bottom edge and odd k along the left or right edge, 10 pixels
    // in; far (k % 4 of 2 or 3) picks the bottom or right side. So k = 0 sits at the top, k = 1 at
    // the left, k = 2 at the bottom and k = 3 at the right.
    const double cx = across ? box.x + along * box.width : (far ? box.x + box.width - 10 : box.x + 10);
    const double cy = across ? (far ? box.y + box.height - 10 : box.y + 10) : box.y + along * box.height;
    // Each stain fades from 0.35 alpha at its centre to nothing at radius r, and only its circle
    // is filled rather than the whole clip.
    cairo_pattern_t* stain = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(stain, 0, tea.r, tea.g, tea.b, 0.35);
    cairo_pattern_add_color_stop_rgba(stain, 1, tea.r, tea.g, tea.b, 0);
    Circle(cr, cx, cy, r);
    cairo_set_source(cr, stain);
    cairo_fill(cr);
    cairo_pattern_destroy(stain);
  }
}

}  // namespace

void AddImage(Layout& layout, std::string name, Box box, const Drawing& draw) {
  layout.AddFrame(std::move(name), box.x, box.y, box.width, box.height, InDesign(box, draw));
}

void AddButtonImage(Layout& layout, std::string name, Box box, const Drawing& draw) {
  layout.AddCell(std::move(name), box.x, box.y, box.width, box.height, InDesign(box, draw));
}

void AddBox(Layout& layout, std::string name, Box box) {
  layout.AddBox(std::move(name), box.x, box.y, box.width, box.height);
}

namespace {

struct SkyStop {
  double at;
  Rgb colour;
};

// Down the whole design area, through the stops.
void FillDown(cairo_t* cr, std::initializer_list<SkyStop> stops) {
  // The stops' at values run from 0 to 1 over the 768-pixel height, so 0.5 falls at y 384.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 768);
  for (const SkyStop& stop : stops)
    cairo_pattern_add_color_stop_rgb(sky, stop.at, stop.colour.r, stop.colour.g, stop.colour.b);
  cairo_rectangle(cr, 0, 0, 1024, 768);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
}

}  // namespace

void NightGradient(cairo_t* cr) { FillDown(cr, {{0, kNight}, {1, kNightBlue}}); }

void HorizonSky(cairo_t* cr) {
  // The dusk stop at 0.78 falls at y of about 599, close to kMarshTopAtLeft, so the glow sits at
  // the marsh's horizon before the sky darkens again below it.
  FillDown(cr, {{0, kNight}, {0.55, kNightBlue}, {0.78, Shade(kDusk, -0.25)}, {1, kNight}});
}

Rgb NightMarsh() { return Shade(kMarsh, -0.45); }

void NightSky(cairo_t* cr) {
  NightGradient(cr);
  // Nine glows spaced 113 apart, from x 60 to 964, each nudged up to 12 pixels above or below y
  // 150.
  for (int k = 0; k < 9; ++k) Glow(cr, 60 + k * 113, 150 + 12 * std::sin(k * 1.7), 60, kLantern, 0.18);
}

void Panel(cairo_t* cr, Box box, Rgb well) {
  const double x = box.x, y = box.y, w = box.width, h = box.height;
  constexpr double kRadius = 24, kBand = 22;
  // The well is the panel inset by the 22-pixel band on every side, so a 400-wide panel has a
  // 356-wide well.
  const double wx = x + kBand, wy = y + kBand, ww = w - 2 * kBand, wh = h - 2 * kBand;
  // The shadow falls on the map below and right of the panel: only its rim
  // shows, so only the rim is drawn.
  for (int i = 0; i < 4; ++i) {
    cairo_new_path(cr);
    RoundedRect(cr, x + 4, y + 6, w, h, kRadius);
    // The strokes narrow from 12 to 3 pixels, each at 0.12 alpha, so the overlaps make the shadow
    // darkest along its path. The widest stroke reaches 6 pixels past the path, which is offset by
    // (4, 6), so the shadow reaches 12 pixels below the panel and 10 to its right.
    cairo_set_line_width(cr, 12 - 3 * i);
    SetColour(cr, kOutline, 0.12);
    cairo_stroke(cr);
  }
  // The parchment band: the panel less its well.
  cairo_new_path(cr);
  RoundedRect(cr, x, y, w, h, kRadius);
  RoundedRect(cr, wx, wy, ww, wh, kRadius - 12);
  // Both rounded rectangles sit in one path, so the even-odd rule fills only the ring between
  // them. The well is painted separately later.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  VerticalGradient(cr, y, y + h, Shade(kParchment, 0.06), Shade(kParchment, -0.2));
  cairo_fill_preserve(cr);
  // The clip is part of the saved state, so restore removes it again. The stains therefore land
  // only on the band.
  cairo_save(cr);
  cairo_clip(cr);
  Stains(cr, box);
  cairo_restore(cr);
  // The fill rule was set before the save, so restore does not reset it. Later fills, such as the
  // gear glyph's hole, rely on winding.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_new_path(cr);
  // A 3-pixel stroke centred 1.5 pixels in lies wholly inside the box, and the radius shrinks by
  // the same 1.5 to stay concentric with the outer edge.
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, kRadius - 1.5);
  cairo_set_line_width(cr, 3);
  SetColour(cr, kInk);
  cairo_stroke(cr);

  // An ink line drawn round the band, its corners curled.
  cairo_new_path(cr);
  RoundedRect(cr, x + 8, y + 8, w - 16, h - 16, kRadius - 8);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, kInk, 0.7);
  cairo_stroke(cr);
  for (double cx : {x + 8.0, x + w - 8})
    for (double cy : {y + 8.0, y + h - 8}) {
      // Each curl is centred 9 pixels from a corner of the inner line, towards the panel's middle:
      // the top-left one is at (x + 17, y + 17), radius 5.
      Circle(cr, cx + (cx < x + w / 2 ? 9 : -9), cy + (cy < y + h / 2 ? 9 : -9), 5);
      cairo_set_line_width(cr, 1.5);
      SetColour(cr, kInk, 0.7);
      cairo_stroke(cr);
    }

  // The well, darker towards the bottom, its top edge in shadow.
  cairo_new_path(cr);
  RoundedRect(cr, wx, wy, ww, wh, kRadius - 12);
  VerticalGradient(cr, wy, wy + wh, Shade(well, 0.08), Shade(well, -0.45));
  cairo_fill_preserve(cr);
  // The 6-pixel ink stroke is centred on the well's edge, so half of it covers the band's inner
  // rim.
  cairo_set_line_width(cr, 6);
  SetColour(cr, kInk);
  cairo_stroke(cr);
  // The shadow fades from 0.55 alpha at wy + 3 to nothing at wy + 18, the height of the 15-pixel
  // strip filled below.
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, wy + 3, 0, wy + 18);
  cairo_pattern_add_color_stop_rgba(shade, 0, kOutline.r, kOutline.g, kOutline.b, 0.55);
  cairo_pattern_add_color_stop_rgba(shade, 1, kOutline.r, kOutline.g, kOutline.b, 0);
  cairo_new_path(cr);
  RoundedRect(cr, wx + 3, wy + 3, ww - 6, 15, 6);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

void Ribbon(cairo_t* cr, Box box, Rgb colour, double tail) {
  const double x = box.x, y = box.y, w = box.width, h = box.height;
  // For a box 60 high, drop is 13.2 and each tail runs from y + 13.2 down to y + 61.2, 0.02 h
  // below the box.
  const double drop = h * 0.22, tailHeight = h * 0.8;
  // The tails behind, then the folds joining them to the band.
  for (int side = 0; side < 2; ++side) {
    // inner lies 1.6 tail in from the box's edge, past the band's end at 1 tail, so the band drawn
    // later covers the tail's inner part.
    const double outer = side ? x + w : x, inner = side ? x + w - tail * 1.6 : x + tail * 1.6;
    const double dir = side ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, outer, y + drop);
    cairo_line_to(cr, inner, y + drop);
    cairo_line_to(cr, inner, y + drop + tailHeight);
    cairo_line_to(cr, outer, y + drop + tailHeight);
    // The fifth point pulls the outer end in by 0.45 tail at mid-height, cutting the swallow-tail
    // notch.
    cairo_line_to(cr, outer + dir * tail * 0.45, y + drop + tailHeight / 2);
    cairo_close_path(cr);
    Flat(cr, Shade(colour, -0.35));
    cairo_new_path(cr);
    // The fold is a triangle from the band's lower corner down to the tail's bottom edge, in the
    // darkest shade.
    cairo_move_to(cr, x + (side ? w - tail : tail), y + h - drop * 0.2);
    cairo_line_to(cr, inner, y + drop + tailHeight);
    cairo_line_to(cr, x + (side ? w - tail : tail), y + drop + tailHeight);
    cairo_close_path(cr);
    Flat(cr, Shade(colour, -0.6));
  }
  // The band's size is truncated to whole pixels: h 60 gives a height of 60 - 2.64 = 57.36, stored
  // as 57.
  const Box band{static_cast<int>(x + tail), static_cast<int>(y), static_cast<int>(w - 2 * tail),
                 static_cast<int>(h - drop * 0.2)};
  cairo_new_path(cr);
  cairo_rectangle(cr, band.x, band.y, band.width, band.height);
  VerticalGradient(cr, band.y, band.y + band.height, Shade(colour, 0.12), Shade(colour, -0.3));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kOutline, 0.8);
  cairo_stroke(cr);
  // Stitches along both edges.
  const double dash[] = {7, 5};
  // The dash pattern is 7 on and 5 off. It stays on the context until it is cleared at the end.
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, kParchment, 0.55);
  for (double sy : {band.y + 6.0, band.y + band.height - 6.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, band.x + 8, sy);
    cairo_line_to(cr, band.x + band.width - 8, sy);
    cairo_stroke(cr);
  }
  // A null dash array with count 0 turns dashing off, so later strokes are solid.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void Rule(cairo_t* cr, double x1, double x2, double y) {
  const double mid = (x1 + x2) / 2;
  // The line's alpha rises from 0 at both ends to 0.7 at the middle, where the glow and diamond
  // sit.
  cairo_pattern_t* line = cairo_pattern_create_linear(x1, 0, x2, 0);
  cairo_pattern_add_color_stop_rgba(line, 0, kParchment.r, kParchment.g, kParchment.b, 0);
  cairo_pattern_add_color_stop_rgba(line, 0.5, kParchment.r, kParchment.g, kParchment.b, 0.7);
  cairo_pattern_add_color_stop_rgba(line, 1, kParchment.r, kParchment.g, kParchment.b, 0);
  cairo_new_path(cr);
  cairo_move_to(cr, x1, y);
  cairo_line_to(cr, x2, y);
  cairo_set_line_width(cr, 2);
  cairo_set_source(cr, line);
  cairo_stroke(cr);
  cairo_pattern_destroy(line);
  Glow(cr, mid, y, 14, kLantern, 0.5);
  cairo_new_path(cr);
  cairo_move_to(cr, mid, y - 7);
  cairo_line_to(cr, mid + 6, y);
  cairo_line_to(cr, mid, y + 7);
  cairo_line_to(cr, mid - 6, y);
  cairo_close_path(cr);
  Flat(cr, kLanternLight);
}

void GemsWell(cairo_t* cr, Box box) {
  cairo_new_path(cr);
  // The inner radius 17 is the outer 20 less the 3-pixel inset, so the ink rim keeps an even width
  // round the corners.
  RoundedRect(cr, box.x, box.y, box.width, box.height, 20);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, box.x + 3, box.y + 3, box.width - 6, box.height - 6, 17);
  Flat(cr, kNight);
  // The gem sits 36 pixels in from the left edge, so callers put the count to the right of it.
  Gem(cr, box.x + 36, box.CentreY(), 18);
}

void AmberPlate(cairo_t* cr, Box box, bool lit) {
  const double x = box.x + 1, y = box.y + 1, w = box.width - 2, h = box.height - 2;
  // The corner radius follows the height: a box 60 high gives h 58 and r of about 18.56, so the
  // face's radius is about 13.56.
  const double r = h * 0.32;
  cairo_new_path(cr);
  RoundedRect(cr, x, y, w, h, r);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, r - 2);
  VerticalGradient(cr, y, y + h, Shade(kBrass, 0.35), Shade(kBrass, -0.4));
  cairo_fill(cr);
  // The face: deep enough that a white label reads on it.
  const Box face{static_cast<int>(x + 6), static_cast<int>(y + 6), static_cast<int>(w - 12), static_cast<int>(h - 12)};
  cairo_new_path(cr);
  RoundedRect(cr, face.x, face.y, face.width, face.height, r - 5);
  VerticalGradient(cr, face.y, face.y + face.height, lit ? Hex(0xF5AE4A) : Hex(0xDE8F35),
                   lit ? Hex(0xB85E1C) : Hex(0x94480F));
  cairo_fill_preserve(cr);
  // The face's path, kept by fill_preserve, becomes the clip, so the glow and the highlight stay
  // on the face.
  cairo_save(cr);
  cairo_clip(cr);
  if (lit) Glow(cr, face.CentreX(), face.CentreY(), face.width * 0.45, kLanternLight, 0.35);
  cairo_new_path(cr);
  RoundedRect(cr, face.x + 4, face.y + 2, face.width - 8, face.height * 0.38, r - 6);
  SetColour(cr, kLanternCore, lit ? 0.35 : 0.22);
  cairo_fill(cr);
  cairo_restore(cr);
}

void AmberDisc(cairo_t* cr, Box box, bool lit, const Glyph& glyph) {
  // The radius comes from the width alone, so the disc fills a square box: a width of 80 gives r
  // 39, a face of 31.2 and a glyph radius of about 19.3.
  const double cx = box.CentreX(), cy = box.CentreY(), r = box.width / 2.0 - 1;
  Circle(cr, cx, cy, r);
  SetColour(cr, kInk);
  cairo_fill(cr);
  Circle(cr, cx, cy, r - 2.5);
  VerticalGradient(cr, cy - r, cy + r, Shade(kBrass, 0.35), Shade(kBrass, -0.45));
  cairo_fill(cr);
  const double face = r * 0.8;
  // The start circle is moved up and left of the centre, so the light falls on the disc from the
  // top left.
  cairo_pattern_t* light = cairo_pattern_create_radial(cx - face * 0.25, cy - face * 0.3, 0, cx, cy, face);
  const Rgb centre = lit ? kLanternCore : Shade(kLanternLight, -0.05);
  const Rgb edge = lit ? kLantern : Shade(kFire, -0.2);
  cairo_pattern_add_color_stop_rgb(light, 0, centre.r, centre.g, centre.b);
  // The middle stop sits at 0.7 when lit and 0.45 when not, so a lit disc keeps its brighter
  // middle colour over more of its face.
  cairo_pattern_add_color_stop_rgb(light, lit ? 0.7 : 0.45, lit ? kLanternLight.r : kLantern.r,
                                   lit ? kLanternLight.g : kLantern.g, lit ? kLanternLight.b : kLantern.b);
  cairo_pattern_add_color_stop_rgb(light, 1, edge.r, edge.g, edge.b);
  Circle(cr, cx, cy, face);
  cairo_set_source(cr, light);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(light);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, kInk, 0.6);
  cairo_stroke(cr);
  if (lit) Glow(cr, cx, cy, face * 1.05, kLanternCore, 0.45);
  glyph(cr, cx, cy, face * 0.62);
}

namespace {

void InkFill(cairo_t* cr) {
  SetColour(cr, kInk);
  cairo_fill(cr);
}

void InkStroke(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  // The round cap and join stay set on the context after the stroke.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, kInk);
  cairo_stroke(cr);
}

}  // namespace

void TickGlyph(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - r * 0.75, cy + r * 0.05);
  cairo_line_to(cr, cx - r * 0.2, cy + r * 0.6);
  cairo_line_to(cr, cx + r * 0.8, cy - r * 0.55);
  InkStroke(cr, r * 0.32);
}

void BackGlyph(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx + r * 0.8, cy);
  cairo_line_to(cr, cx - r * 0.6, cy);
  cairo_move_to(cr, cx - r * 0.1, cy - r * 0.55);
  cairo_line_to(cr, cx - r * 0.7, cy);
  cairo_line_to(cr, cx - r * 0.1, cy + r * 0.55);
  InkStroke(cr, r * 0.28);
}

void RestartGlyph(cairo_t* cr, double cx, double cy, double r) {
  // cairo_arc runs with increasing angle, clockwise on screen. Starting 0.75 rad past the top and
  // ending 0.45 rad before it leaves a 1.2-rad gap just right of the top.
  const double ring = r * 0.66, start = -M_PI / 2 + 0.75, end = M_PI * 1.5 - 0.45;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, ring, start, end);
  InkStroke(cr, r * 0.26);
  // The head at the end, pointing on round the circle into the gap.
  const double px = cx + std::cos(end) * ring, py = cy + std::sin(end) * ring;
  // (tx, ty) is the arc's direction at its end and (nx, ny) points out from the centre. The tip
  // lies 0.55 r ahead, and the base spans 0.38 r either side of the ring.
  const double tx = -std::sin(end), ty = std::cos(end), nx = std::cos(end), ny = std::sin(end);
  cairo_new_path(cr);
  cairo_move_to(cr, px + tx * r * 0.55, py + ty * r * 0.55);
  cairo_line_to(cr, px + nx * r * 0.38, py + ny * r * 0.38);
  cairo_line_to(cr, px - nx * r * 0.38, py - ny * r * 0.38);
  cairo_close_path(cr);
  InkFill(cr);
}

void ListGlyph(cairo_t* cr, double cx, double cy, double r) {
  for (int i = -1; i <= 1; ++i) {
    // Three rows, 0.55 r apart, each a dot at -0.62 r and a line from -0.3 r to 0.75 r.
    const double y = cy + i * r * 0.55;
    Circle(cr, cx - r * 0.62, y, r * 0.14);
    InkFill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.3, y);
    cairo_line_to(cr, cx + r * 0.75, y);
    InkStroke(cr, r * 0.24);
  }
}

void PauseGlyph(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  // The bars span -0.55 r to -0.17 r and 0.17 r to 0.55 r, symmetric about cx with a 0.34 r gap
  // between them.
  RoundedRect(cr, cx - r * 0.55, cy - r * 0.62, r * 0.38, r * 1.24, r * 0.08);
  RoundedRect(cr, cx + r * 0.17, cy - r * 0.62, r * 0.38, r * 1.24, r * 0.08);
  InkFill(cr);
}

namespace {
// A right-pointing triangle whose flat side stands at left and whose tip is w to its right.
void Triangle(cairo_t* cr, double left, double cy, double w, double h) {
  cairo_move_to(cr, left, cy - h / 2);
  cairo_line_to(cr, left + w, cy);
  cairo_line_to(cr, left, cy + h / 2);
  cairo_close_path(cr);
}
}  // namespace

void PlayGlyph(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  // The triangle spans -0.45 r to 0.65 r, so its centroid, a third of the way in, falls close to
  // cx.
  Triangle(cr, cx - r * 0.45, cy, r * 1.1, r * 1.3);
  InkFill(cr);
}

void FastGlyph(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  // The two triangles meet at cx, covering -0.85 r to 0.85 r, and are filled together.
  Triangle(cr, cx - r * 0.85, cy, r * 0.85, r * 1.1);
  Triangle(cr, cx, cy, r * 0.85, r * 1.1);
  InkFill(cr);
}

void WorkshopGlyph(cairo_t* cr, double cx, double cy, double r) { Hammer(cr, cx, cy + r * 0.1, r * 1.5); }

void GearGlyph(cairo_t* cr, double cx, double cy, double r) {
  constexpr int kTeeth = 8;
  cairo_new_path(cr);
  // Thirty-two points: for each i where i % 4 is 0 or 1 the point is at the outer radius,
  // otherwise at the inner, giving 8 teeth. The half-step offset centres tooth 0 on angle 0.
  for (int i = 0; i < kTeeth * 4; ++i) {
    const double a = (i - 0.5) * M_PI * 2 / (kTeeth * 4);
    const double rr = (i % 4 < 2) ? r * 0.82 : r * 0.6;
    cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
  }
  cairo_close_path(cr);
  // The hole's circle runs against the teeth's direction, so under the winding rule it is left
  // unfilled.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, r * 0.26, 0, -2 * M_PI);
  InkFill(cr);
}

void Tab(cairo_t* cr, Box box, bool lit) {
  // The shape is made 10 pixels taller than the box, so its lower rounded corners lie beyond the
  // box's bottom edge.
  const double x = box.x + 1, y = box.y + 1, w = box.width - 2, h = box.height + 10;
  cairo_new_path(cr);
  RoundedRect(cr, x, y, w, h, 16);
  SetColour(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, 13);
  Solid(cr, lit ? Shade(kFire, -0.3) : Shade(kNightLight, -0.1));
  // The lit tab's glow sits at 60% of the box's height, below its middle.
  if (lit) Glow(cr, box.CentreX(), box.y + box.height * 0.6, w * 0.4, kLanternLight, 0.3);
}

}  // namespace art
