/*
 * Builds the game's small interface pictures with cairo: AddUiParts registers icons, plinth spots
 * and looping effect frames into a Layout, and WritePlainImages draws standalone pictures straight
 * to files under a root folder. The shape helpers (Swirl, Wing, Shield, BadgeDisc, Ring) draw
 * about a given centre and size into whatever context they get. Badge and AddEffect turn
 * parameterised drawers into the Drawing callbacks the Layout stores. WriteImage is the one path
 * to disk: it makes the folder, draws into an ARGB32 surface and chooses DDS or PNG by the file's
 * extension.
 */
#include "tools/art/UiParts.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "tools/art/DdsFile.h"
#include "tools/art/Emblems.h"
#include "tools/art/Paint.h"
#include "tools/art/PngFile.h"
#include "tools/art/TitleArt.h"
#include "tools/art/Towers.h"

namespace art {

namespace {

using namespace palette;

// A spiral of two full turns (4π) whose radius grows linearly from 0 at the centre to r; it is
// stroked twice, a wider half-transparent outline first and then the colour narrower on top, so
// the outline shows as a rim.
void Swirl(cairo_t* cr, double cx, double cy, double r, Rgb colour, double turn) {
  cairo_new_path(cr);
  // Runs 61 points, i = 0 ... 60 inclusive. The first point is the centre itself, and with no
  // current point cairo_line_to starts the path there.
  for (int i = 0; i <= 60; ++i) {
    const double t = i / 60.0;
    const double a = turn + t * 4 * M_PI;
    cairo_line_to(cr, cx + std::cos(a) * r * t, cy + std::sin(a) * r * t);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, r * 0.28);
  SetColour(cr, kOutline, 0.6);
  // Preserving the path lets the coloured stroke reuse the same spiral.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, r * 0.17);
  SetColour(cr, colour);
  cairo_stroke(cr);
}

// Two cubic curves run from the lower-left root to the upper-right tip and back, making a filled
// feather. Every coordinate scales with s, so the shape spans about 1.05 s across.
void Wing(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s * 0.5, cy + s * 0.3);
  cairo_curve_to(cr, cx - s * 0.4, cy - s * 0.4, cx + s * 0.3, cy - s * 0.6, cx + s * 0.55, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.35, cy - s * 0.1, cx + s * 0.3, cy + s * 0.1, cx - s * 0.5, cy + s * 0.3);
  Solid(cr, kChalkLight);
}

// The top edge is flat at cy - 0.45 s, and two mirrored curves meet at the point cy + 0.5 s, so
// the shield is 0.9 s wide and 0.95 s tall.
void Shield(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s * 0.45, cy - s * 0.45);
  cairo_line_to(cr, cx + s * 0.45, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.45, cy + s * 0.1, cx + s * 0.2, cy + s * 0.35, cx, cy + s * 0.5);
  cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.35, cx - s * 0.45, cy + s * 0.1, cx - s * 0.45, cy - s * 0.45);
  cairo_close_path(cr);
  Solid(cr, colour);
}

// A small effect badge: an ink ring round a symbol.
Drawing Badge(std::function<void(cairo_t*, double c, double r)> symbol) {
  // The symbol is captured by value, so the returned Drawing keeps its own copy after the caller's
  // lambda is gone.
  return [symbol](cairo_t* cr) {
    // This is for a 26-pixel cell: the disc has radius 12, and its 2-wide rim reaches 13, the
    // cell's edge. The symbol gets centre 13 and r = 10 and places itself from those, most symbols
    // a few pixels below the middle.
    constexpr double kSize = 26, c = kSize / 2;
    Circle(cr, c, c, c - 1);
    SetColour(cr, kNightBlue);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, kBrass);
    cairo_stroke(cr);
    symbol(cr, c, c - 3);
  };
}

// The night disc of a badge on the map, its rim in the colour given.
void BadgeDisc(cairo_t* cr, double centre, double r, Rgb rim, double rimWidth) {
  // The centre is used for both x and y, so the disc sits in the middle of a square picture; the
  // rim is stroked on the filled path's outline.
  Circle(cr, centre, centre, r);
  SetColour(cr, kNight, 0.85);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, rimWidth);
  SetColour(cr, rim);
  cairo_stroke(cr);
}

void Ring(cairo_t* cr, double size, Rgb colour, bool dashed) {
  const double c = size / 2;
  // The fill goes from nearly clear (0.05) at the middle to 0.3 at the rim, with most of the rise
  // in the outer 15 %, so the ring reads as an edge.
  cairo_pattern_t* fill = cairo_pattern_create_radial(c, c, 0, c, c, c);
  cairo_pattern_add_color_stop_rgba(fill, 0, colour.r, colour.g, colour.b, 0.05);
  cairo_pattern_add_color_stop_rgba(fill, 0.85, colour.r, colour.g, colour.b, 0.16);
  cairo_pattern_add_color_stop_rgba(fill, 1, colour.r, colour.g, colour.b, 0.3);
  Circle(cr, c, c, c);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  // The stroke circle is 2.5 inside the edge, so its 3-wide line ends 1 pixel short of it and is
  // not cut.
  Circle(cr, c, c, c - 2.5);
  if (dashed) {
    const double dash[] = {14, 8};
    cairo_set_dash(cr, dash, 2, 0);
  }
  cairo_set_line_width(cr, 3);
  SetColour(cr, Shade(colour, 0.3), 0.9);
  cairo_stroke(cr);
  // The dash belongs to the cairo context's state; clearing it keeps later strokes on the same
  // context solid.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Evenly spread values in [0, 1) for the k-th particle of an effect, so that
// neighbours never line up.
double Scatter(int k) { return std::fmod(k * 0.6180339887, 1.0); }

// Pads to two digits: prefix "ui/tower_" and n = 7 give "ui/tower_07".
std::string Numbered(const std::string& prefix, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return prefix + text;
}

// A looping effect: frames drawn about the centre of a size x size cell, and
// the centre as the sprite's pivot.
void AddEffect(Layout& layout, const std::string& group, int size, int frames,
               std::function<void(cairo_t*, double t, double size)> draw) {
  // Sets t = i / frames, so t never reaches 1 and the loop does not show its first picture twice.
  // With 8 frames, t runs 0, 0.125, ..., 0.875, and the frames are named from frame_01.
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / frames;
    layout.AddFrame(Numbered(group + "/frame_", i + 1), 0, 0, size, size,
                    [draw, t, size](cairo_t* cr) { draw(cr, t, size); });
  }
  // The pivot uses integer halving: for size 72 it is (36, 36).
  layout.AddMarker(group + "/s_point/centre", size / 2, size / 2);
}

void AddIcons(Layout& layout) {
  // Each icon goes under "ui/" at origin (0, 0) with its own width and height.
  auto add = [&](const char* name, int w, int h, Drawing draw) {
    layout.AddFrame(std::string("ui/") + name, 0, 0, w, h, draw);
  };
  add("brush", 48, 48, [](cairo_t* cr) {
    // The brush fades from 0.85 alpha at the middle to 0.02 at radius 24. Gradients pad by
    // default, so the square's corners take the last stop's faint alpha rather than staying empty.
    cairo_pattern_t* soft = cairo_pattern_create_radial(24, 24, 0, 24, 24, 24);
    const Rgb earth = Hex(0x5A4630);
    cairo_pattern_add_color_stop_rgba(soft, 0, earth.r, earth.g, earth.b, 0.85);
    cairo_pattern_add_color_stop_rgba(soft, 0.6, earth.r, earth.g, earth.b, 0.5);
    cairo_pattern_add_color_stop_rgba(soft, 1, earth.r, earth.g, earth.b, 0.02);
    cairo_set_source(cr, soft);
    cairo_paint(cr);
    cairo_pattern_destroy(soft);
  });
  add("power_buff", 28, 28, [](cairo_t* cr) {
    Glow(cr, 14, 14, 14, kFire, 0.7);
    Chevron(cr, 14, 11, 9, kFireLight);
    Chevron(cr, 14, 19, 7, kFire);
  });
  // The level 2 and level 3 icons differ only in the level passed to TierChevrons.
  for (int level : {2, 3}) {
    add(level == 2 ? "lvl2" : "lvl3", 64, 64, [level](cairo_t* cr) {
      Medallion(cr, 64, kCoin);
      TierChevrons(cr, 32, 29, 14, 10, level, kLantern);
    });
  }
  add("sell", 64, 64, [](cairo_t* cr) {
    Medallion(cr, 64);
    Coin(cr, 32, 27, 13);
    cairo_new_path(cr);
    cairo_move_to(cr, 24, 42);
    cairo_line_to(cr, 40, 42);
    cairo_line_to(cr, 32, 52);
    cairo_close_path(cr);
    Solid(cr, kFire);
  });
  add("buy", 64, 64, [](cairo_t* cr) {
    Medallion(cr, 64);
    Coin(cr, 30, 34, 14);
    cairo_new_path(cr);
    RoundedRect(cr, 39, 14, 14, 5, 2);
    RoundedRect(cr, 43.5, 9.5, 5, 14, 2);
    Solid(cr, Hex(0x6FD36A));
  });
  add("context_money", 22, 22, [](cairo_t* cr) { Coin(cr, 11, 11, 9.5); });
  add("context_gem", 22, 22, [](cairo_t* cr) { Gem(cr, 11, 11, 9.5); });
  // These are frames ui/tower_01 ... ui/tower_12 in this list's order, which is not the order of
  // TowerKind.
  const char* towers[12] = {"t_wick_1", "t_homeward", "t_sparkstorm", "t_bell",   "t_cannon_1", "t_brand",
                            "t_toll",   "t_watch_1",  "t_mortar_1",   "t_blight", "t_tar",      "t_forge"};
  for (int i = 0; i < 12; ++i) {
    const TowerDesign& tower = FindTower(towers[i]);
    layout.AddFrame(Numbered("ui/tower_", i + 1), 0, 0, 64, 64, [&tower](cairo_t* cr) {
      Medallion(cr, 64);
      // The clip keeps the portrait inside a circle of radius 28 on the medallion; the portrait's
      // base point sits at (32, 54) and it stands 44 pixels tall.
      Circle(cr, 32, 32, 28);
      cairo_clip(cr);
      DrawTowerPortrait(cr, tower, 32, 54, 44);
    });
  }
  add("acid_01", 26, 26, Badge([](cairo_t* cr, double c, double r) {
        // A drop from y = c - 0.2 r to c + 1.3 r: with c = 13 and r = 10, from 11 down to 26, the
        // bottom edge of the cell.
        cairo_new_path(cr);
        cairo_move_to(cr, c, c - r * 0.2);
        cairo_curve_to(cr, c + r * 0.7, c + r * 0.6, c + r * 0.5, c + r * 1.3, c, c + r * 1.3);
        cairo_curve_to(cr, c - r * 0.5, c + r * 1.3, c - r * 0.7, c + r * 0.6, c, c - r * 0.2);
        Solid(cr, Hex(0x9CFF6A));
      }));
  add("beam_01", 26, 26, Badge([](cairo_t* cr, double c, double r) {
        Circle(cr, c, c + 3, r * 0.7);
        cairo_set_line_width(cr, 2);
        SetColour(cr, kLanternLight);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, c - r, c + 3);
        cairo_line_to(cr, c + r, c + 3);
        cairo_move_to(cr, c, c + 3 - r);
        cairo_line_to(cr, c, c + 3 + r);
        cairo_stroke(cr);
      }));
  add("aoe_01", 26, 26, Badge([](cairo_t* cr, double c, double r) {
        // Eight rays, one every 45°, from 0.35 r to 0.9 r out, about a point 3 pixels below the
        // middle, around a bright core.
        for (int i = 0; i < 8; ++i) {
          const double a = i * M_PI / 4;
          cairo_new_path(cr);
          cairo_move_to(cr, c + std::cos(a) * r * 0.35, c + 3 + std::sin(a) * r * 0.35);
          cairo_line_to(cr, c + std::cos(a) * r * 0.9, c + 3 + std::sin(a) * r * 0.9);
          cairo_set_line_width(cr, 2.2);
          SetColour(cr, kFireLight);
          cairo_stroke(cr);
        }
        Circle(cr, c, c + 3, r * 0.3);
        SetColour(cr, kLanternCore);
        cairo_fill(cr);
      }));
  add("burn_01", 26, 26,
      Badge([](cairo_t* cr, double c, double r) { Flame(cr, c, c + 4, r * 1.0, kFire, kFireLight); }));
  add("dazed_01", 26, 26, Badge([](cairo_t* cr, double c, double r) {
        Star(cr, c - 3, c + 1, r * 0.55, kLanternLight);
        Star(cr, c + 4, c + 6, r * 0.4, kLanternLight);
      }));
  add("hammer_01", 26, 26, Badge([](cairo_t* cr, double c, double r) { Hammer(cr, c, c + 3, r * 1.6); }));
  add("money_01", 26, 26, Badge([](cairo_t* cr, double c, double r) { Coin(cr, c, c + 3, r * 0.75); }));
  add("portal_01", 26, 26,
      Badge([](cairo_t* cr, double c, double r) { Swirl(cr, c, c + 3, r * 0.85, Hex(0x7FE8E0), 0); }));
  add("wing_01", 26, 26, Badge([](cairo_t* cr, double c, double r) { Wing(cr, c, c + 3, r * 1.7); }));
  add("might_01", 26, 26, Badge([](cairo_t* cr, double c, double r) { Chevron(cr, c, c + 3, r * 0.7, kCoin); }));
  add("might_02", 26, 26, Badge([](cairo_t* cr, double c, double r) {
        Chevron(cr, c, c, r * 0.65, kCoin);
        Chevron(cr, c, c + 7, r * 0.65, kCoin);
      }));
  // White, so that the health bar's tints show as they are.
  add("bar", 40, 6, [](cairo_t* cr) {
    cairo_new_path(cr);
    RoundedRect(cr, 0.5, 0.5, 39, 5, 2.5);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 1);
    cairo_stroke(cr);
  });
  add("radius", 336, 336, [](cairo_t* cr) { Ring(cr, 336, kLanternLight, false); });
  // The star strips are 14 × stars + 4 wide: 18, 32 and 46. Star i is centred at x = 9 + 14 i, so
  // the third star's centre is 37 and its radius of 8 ends at 45, inside 46.
  for (int stars = 1; stars <= 3; ++stars) {
    add(stars == 1   ? "l1"
        : stars == 2 ? "l2"
                     : "l3",
        14 * stars + 4, 18, [stars](cairo_t* cr) {
          for (int i = 0; i < stars; ++i) Star(cr, 9 + i * 14, 9.5, 8, kCoin);
        });
  }
  // A badge under the spot, as small as its neighbours: the lantern-light
  // ring of a tower's reach pushed wider by four arrows. Orange ticks round
  // a ring read as a gun sight.
  add("radius_boost", 32, 32, [](cairo_t* cr) {
    // A dark disc with a radius of 15.5 fills the 32-pixel cell, and the small ring of radius 6
    // stands for the reach.
    Circle(cr, 16, 16, 15.5);
    SetColour(cr, kNight, 0.85);
    cairo_fill(cr);
    Circle(cr, 16, 16, 6);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, kLanternLight);
    cairo_stroke(cr);
    // Four triangles on the diagonals. Each tip is 14 out and each base is 9 out, spread 4 either
    // side along the perpendicular (-sin, cos), so they point outward.
    for (int k = 0; k < 4; ++k) {
      const double a = M_PI / 4 + k * M_PI / 2, c = std::cos(a), s = std::sin(a);
      cairo_new_path(cr);
      cairo_move_to(cr, 16 + 14 * c, 16 + 14 * s);
      cairo_line_to(cr, 16 + 9 * c - 4 * s, 16 + 9 * s + 4 * c);
      cairo_line_to(cr, 16 + 9 * c + 4 * s, 16 + 9 * s - 4 * c);
      cairo_close_path(cr);
      SetColour(cr, kLantern);
      cairo_fill(cr);
    }
  });
  add("power_boost", 32, 32, [](cairo_t* cr) {
    Glow(cr, 16, 16, 16, kFire, 0.6);
    Hammer(cr, 14, 18, 22);
    Chevron(cr, 24, 9, 6, kFireLight);
  });
  add("immune", 28, 28, [](cairo_t* cr) {
    Shield(cr, 14, 14, 26, kChalk);
    // A slash from lower left to upper right across the shield.
    cairo_new_path(cr);
    cairo_move_to(cr, 7, 21);
    cairo_line_to(cr, 21, 7);
    cairo_set_line_width(cr, 3);
    SetColour(cr, kFire);
    cairo_stroke(cr);
  });
  add("money", 26, 26, [](cairo_t* cr) {
    Coin(cr, 13, 13, 11.5);
    Glow(cr, 9, 8, 5, kLanternCore, 0.8);
  });
  // The ring's stroke stays inside the picture: on its edge it was cut.
  add("wave_hint", 48, 48, [](cairo_t* cr) {
    // The disc's radius of 22.5 plus half the 3-pixel rim ends at 24, exactly the edge of the
    // 48-pixel picture.
    BadgeDisc(cr, 24, 22.5, kDuskLight, 3);
    Eyes(cr, 17, 31, 21, 3.2);
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 31);
    cairo_line_to(cr, 32, 31);
    cairo_line_to(cr, 24, 39);
    cairo_close_path(cr);
    Solid(cr, kDuskLight);
  });
}

void AddSpots(Layout& layout) {
  // Stone plinth (s), a dark lantern with a coin (g: bought first) and a
  // plinth with an ember crystal (p: the forge-stone spots).
  auto plinth = [](cairo_t* cr, Rgb stone) {
    cairo_new_path(cr);
    Ellipse(cr, 40, 34, 38, 13);
    SetColour(cr, Shade(stone, -0.3));
    cairo_fill(cr);
    cairo_new_path(cr);
    Ellipse(cr, 40, 30, 38, 13);
    Solid(cr, stone);
    cairo_new_path(cr);
    Ellipse(cr, 40, 30, 24, 8);
    SetColour(cr, Shade(stone, -0.15));
    cairo_fill(cr);
  };
  // The plain plinth fills 80 × 48. Its lowest ellipse reaches y = 47.
  layout.AddFrame("spots/s", 0, 0, 80, 48, [plinth](cairo_t* cr) { plinth(cr, kStone); });
  layout.AddFrame("spots/g", 0, 0, 80, 64, [plinth](cairo_t* cr) {
    // The taller spots move the plinth down 16, so it keeps the same bottom in 64 pixels. The
    // lantern's top, at -10, lands at y = 6.
    cairo_translate(cr, 0, 16);
    plinth(cr, Shade(kStone, -0.25));
    cairo_new_path(cr);
    RoundedRect(cr, 32, -10, 16, 36, 3);
    Solid(cr, kIron);
    cairo_new_path(cr);
    RoundedRect(cr, 35, -5, 10, 12, 2);
    SetColour(cr, kNight);
    cairo_fill(cr);
    Coin(cr, 40, 18, 7);
  });
  layout.AddFrame("spots/p", 0, 0, 80, 64, [plinth](cairo_t* cr) {
    cairo_translate(cr, 0, 16);
    plinth(cr, kStone);
    Glow(cr, 40, 10, 22, kEmber, 0.6);
    Gem(cr, 40, 8, 14);
  });
}

void AddEffects(Layout& layout) {
  AddEffect(layout, "enemy_spot", 72, 8, [](cairo_t* cr, double t, double s) {
    const double c = s / 2;
    // The pulse runs 0 ... 1 over the loop. As it rises, the ground ellipse shrinks by up to 3
    // pixels and brightens from 0.6 to full alpha; the 0.4 factor flattens it into perspective.
    const double pulse = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
    cairo_new_path(cr);
    Ellipse(cr, c, c, c - 3 - pulse * 3, (c - 3 - pulse * 3) * 0.4);
    cairo_set_line_width(cr, 3);
    SetColour(cr, kLanternLight, 0.6 + 0.4 * pulse);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
      // The four dots turn a quarter turn per loop, so after the last frame each dot reaches the
      // next one's place and the loop joins.
      const double a = t * M_PI / 2 + i * M_PI / 2;
      cairo_new_path(cr);
      Ellipse(cr, c + std::cos(a) * (c - 4), c + std::sin(a) * (c - 4) * 0.4, 3, 2);
      SetColour(cr, kLanternCore);
      cairo_fill(cr);
    }
  });
  AddEffect(layout, "spell_cast", 112, 8, [](cairo_t* cr, double t, double s) {
    const double c = s / 2;
    // The whole mark turns a quarter turn per loop about its centre.
    cairo_translate(cr, c, c);
    cairo_rotate(cr, t * M_PI / 2);
    Circle(cr, 0, 0, c - 6);
    const double dash[] = {18, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3);
    SetColour(cr, kLanternLight, 0.9);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int i = 0; i < 4; ++i) {
      // Rotations add up on each pass: π/2, π, 3π/2, 2π. Each triangle's tip is at c - 2 and its
      // base at c - 14, so the heads point outward.
      cairo_rotate(cr, M_PI / 2);
      cairo_new_path(cr);
      cairo_move_to(cr, c - 2, 0);
      cairo_line_to(cr, c - 14, -5);
      cairo_line_to(cr, c - 14, 5);
      cairo_close_path(cr);
      Solid(cr, kLantern);
    }
  });
  AddEffect(layout, "disabletower", 72, 8, [](cairo_t* cr, double t, double s) {
    const double c = s / 2;
    for (int k = 0; k < 3; ++k) {
      // Three smoke puffs a third of a loop apart. Each rises 30 pixels, from c + 14 to c - 16,
      // grows, and fades as 0.7 (1 - u); the iron shape is drawn over them.
      const double u = std::fmod(t + k / 3.0, 1.0);
      cairo_new_path(cr);
      Ellipse(cr, c + std::sin(u * 6 + k) * 6, c + 14 - u * 30, 8 + u * 8, 6 + u * 6);
      SetColour(cr, Hex(0x50505A), 0.7 * (1 - u));
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, c, c - 14);
    cairo_curve_to(cr, c + 4, c - 8, c + 8, c, c + 14, c + 6);
    cairo_line_to(cr, c - 14, c + 6);
    cairo_curve_to(cr, c - 8, c, c - 4, c - 8, c, c - 14);
    Solid(cr, kIron);
  });
  AddEffect(layout, "tower_debuff", 96, 10, [](cairo_t* cr, double t, double s) {
    const double c = s / 2;
    Glow(cr, c, c, c * 0.9, kDusk, 0.5);
    for (int i = 0; i < 3; ++i) {
      // Three arcs of 1.4 radians each, a third of a turn apart, going round once per loop.
      const double a = t * 2 * M_PI + i * 2 * M_PI / 3;
      cairo_new_path(cr);
      cairo_arc(cr, c, c, c * 0.7, a, a + 1.4);
      cairo_set_line_width(cr, 4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      SetColour(cr, kDuskLight, 0.85);
      cairo_stroke(cr);
    }
  });
  AddEffect(layout, "mob_dot", 48, 8, [](cairo_t* cr, double t, double s) {
    for (int k = 0; k < 4; ++k) {
      // Four bubbles in columns 7 pixels apart, whose phases are spread by Scatter. Each rises
      // from s - 6 to 6 as u goes 0 → 1, swelling from 2.5 to 4.5 and fading to 30 %.
      const double u = std::fmod(t + Scatter(k), 1.0);
      const double x = s / 2 + (k - 1.5) * 7 + std::sin(u * 7 + k) * 2;
      Circle(cr, x, s - 6 - u * (s - 12), 2.5 + 2 * u);
      Flat(cr, Hex(0x9CFF6A), 1 - u * 0.7);
    }
  });
  AddEffect(layout, "mob_heal", 48, 8, [](cairo_t* cr, double t, double s) {
    for (int k = 0; k < 3; ++k) {
      const double u = std::fmod(t + Scatter(k), 1.0);
      // Three crosses of two rounded bars, 11 pixels apart, rising from s - 8 to 8 with a fading
      // glow.
      const double x = s / 2 + (k - 1) * 11, y = s - 8 - u * (s - 16);
      cairo_new_path(cr);
      RoundedRect(cr, x - 5, y - 1.8, 10, 3.6, 1);
      RoundedRect(cr, x - 1.8, y - 5, 3.6, 10, 1);
      Flat(cr, kEyes, 1 - u * 0.8);
      Glow(cr, x, y, 7, kEyes, 0.4 * (1 - u));
    }
  });
  AddEffect(layout, "sp_flare", 128, 10, [](cairo_t* cr, double t, double s) {
    // The growth follows a sine that starts part-grown: t = 0 gives sin(0.1π) ≈ 0.31, t = 0.5
    // gives ≈ 0.99, and t = 0.9 gives ≈ 0.28. The rays stretch from length 20 out to 60 with it.
    const double c = s / 2, grow = std::sin(M_PI * (0.1 + 0.9 * t));
    Glow(cr, c, c, c * (0.5 + 0.5 * grow), kLanternCore, 0.9);
    for (int i = 0; i < 12; ++i) {
      // Twelve rays, 30° apart, turned by t radians.
      const double a = i * M_PI / 6 + t;
      cairo_new_path(cr);
      cairo_move_to(cr, c + std::cos(a) * 10, c + std::sin(a) * 10);
      cairo_line_to(cr, c + std::cos(a) * (20 + 40 * grow), c + std::sin(a) * (20 + 40 * grow));
      cairo_set_line_width(cr, 3);
      SetColour(cr, kLanternLight, 0.8);
      cairo_stroke(cr);
    }
  });
  AddEffect(layout, "sp_ember", 128, 10, [](cairo_t* cr, double t, double s) {
    for (int k = 0; k < 9; ++k) {
      // Each of the nine streaks has a fixed column from Scatter(k) and a fall phase from
      // Scatter(k + 5), so place and timing do not line up. Each falls from y = 8 to s - 16.
      const double u = std::fmod(t + Scatter(k + 5), 1.0);
      const double x = 16 + Scatter(k) * (s - 32), y = 8 + u * (s - 24);
      cairo_new_path(cr);
      cairo_move_to(cr, x - 4, y - 14);
      cairo_line_to(cr, x, y);
      cairo_set_line_width(cr, 3);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      SetColour(cr, kFire, 0.7);
      cairo_stroke(cr);
      Glow(cr, x, y, 6, kFireLight, 0.9);
    }
  });
  AddEffect(layout, "sp_still", 128, 10, [](cairo_t* cr, double t, double s) {
    const double c = s / 2;
    for (int k = 0; k < 3; ++k) {
      // Three ripples a third of a loop apart, each widening from 8 to c - 2 across and fading to
      // nothing.
      const double u = std::fmod(t + k / 3.0, 1.0);
      cairo_new_path(cr);
      Ellipse(cr, c, c, 8 + u * (c - 10), (8 + u * (c - 10)) * 0.55);
      cairo_set_line_width(cr, 3);
      SetColour(cr, Hex(0x8FD0FF), 0.9 * (1 - u));
      cairo_stroke(cr);
    }
  });
  AddEffect(layout, "sp_mist", 128, 10, [](cairo_t* cr, double t, double s) {
    const double c = s / 2;
    for (int k = 0; k < 7; ++k) {
      // Seven blobs turn one seventh of a turn per loop, so they land in each other's places and
      // the loop joins. Their distance from the middle swings between 12 and 28.
      const double a = k * 2 * M_PI / 7 + t * 2 * M_PI / 7;
      const double r = 20 + 8 * std::sin(t * 2 * M_PI + k);
      cairo_new_path(cr);
      Ellipse(cr, c + std::cos(a) * r, c + std::sin(a) * r * 0.6, 22, 15);
      SetColour(cr, Hex(0x9DB59A), 0.35);
      cairo_fill(cr);
    }
  });
}

bool WriteImage(const std::filesystem::path& path, int w, int h, const Drawing& draw) {
  // The error_code overload of create_directories reports a failure through error instead of
  // throwing; the result rests on the write below.
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  // The context is destroyed before the surface is written, so the drawing is finished first.
  cairo_destroy(cr);
  // Any ".dds" path is written as opaque DXT1 and everything else as PNG; a failure is printed to
  // stderr and returned as false.
  const bool written = path.extension() == ".dds" ? WriteOpaqueDxt1Dds(surface, path) : WritePng(surface, path);
  cairo_surface_destroy(surface);
  if (!written) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return written;
}

}  // namespace

// Icons, then spots, then effects, each added to the same layout.
void AddUiParts(Layout& layout) {
  AddIcons(layout);
  AddSpots(layout);
  AddEffects(layout);
}

bool WritePlainImages(const std::filesystem::path& root) {
  const std::filesystem::path data = root / "kp/data";
  // Combining with &= means every image is still attempted after a failure, and the result is
  // false if any one failed.
  bool ok = true;
  ok &= WriteImage(root / "logo/guild_logo.png", 560, 420, [](cairo_t* cr) { GuildLogo(cr, 560, 420); });
  ok &= WriteImage(root / "logo/title_card.png", 860, 300, [](cairo_t* cr) { TitleCard(cr, 860, 300); });
  ok &= WriteImage(data / "ammo/ember_dart.png", 16, 16, [](cairo_t* cr) {
    Glow(cr, 8, 8, 8, kFire, 1);
    Glow(cr, 8, 8, 4, kLanternCore, 1);
  });
  ok &= WriteImage(data / "ammo/cinder_ball.png", 22, 22, [](cairo_t* cr) {
    Glow(cr, 11, 11, 11, kFire, 0.6);
    Circle(cr, 11, 11, 6.5);
    Solid(cr, kIron);
    Glow(cr, 12, 12, 4, kFireLight, 0.8);
  });
  // Scaling a unit circle by w/2 and h/2 gives an oval shadow that fills its picture. The
  // save/restore undoes the scale, and the gradient fades from 45 % black at the middle to clear
  // at the rim.
  auto shadow = [](double w, double h) {
    return [w, h](cairo_t* cr) {
      cairo_save(cr);
      cairo_translate(cr, w / 2, h / 2);
      cairo_scale(cr, w / 2, h / 2);
      cairo_pattern_t* soft = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
      cairo_pattern_add_color_stop_rgba(soft, 0, 0, 0, 0, 0.45);
      cairo_pattern_add_color_stop_rgba(soft, 1, 0, 0, 0, 0);
      cairo_set_source(cr, soft);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(soft);
      cairo_restore(cr);
    };
  };
  ok &= WriteImage(data / "ui_parts/shadows/wywern_shadow.png", 56, 20, shadow(56, 20));
  ok &= WriteImage(data / "ui_parts/shadows/dragon_shadow.png", 96, 32, shadow(96, 32));
  // A badge under the spot, like the reach's: a coin set in a dark disc with
  // a brass rim, an arrow beside it pointing up, the spot's income raised. A
  // stack of loose coins on the ground read as money to pick up.
  ok &= WriteImage(data / "context/small_icons/income.png", 32, 32, [](cairo_t* cr) {
    BadgeDisc(cr, 16, 15, kBrass, 1.5);
    Coin(cr, 12, 16, 7);
    // An upward arrow: the head runs from its tip at (23.5, 6) to the base from x = 18.5 to 28.5
    // at y = 13, and the shaft runs from 21.8 to 25.2 wide down to y = 24.
    cairo_new_path(cr);
    cairo_move_to(cr, 23.5, 6);
    cairo_line_to(cr, 28.5, 13);
    cairo_line_to(cr, 25.2, 13);
    cairo_line_to(cr, 25.2, 24);
    cairo_line_to(cr, 21.8, 24);
    cairo_line_to(cr, 21.8, 13);
    cairo_line_to(cr, 18.5, 13);
    cairo_close_path(cr);
    Solid(cr, kLanternLight);
  });
  // Each spell gets two 70-pixel images from the same face: "_icon" in colour and "_dim" greyed.
  for (const char* spell : {"flare", "ember", "still", "mist", "hearth"}) {
    const std::string name = spell;
    ok &= WriteImage(data / ("spells/" + name + "_icon.png"), 70, 70, [name](cairo_t* cr) { SpellFace(cr, name); });
    ok &= WriteImage(data / ("spells/" + name + "_dim.png"), 70, 70, [name](cairo_t* cr) {
      // The group draws the face into a picture of its own, which is then painted back as the
      // source.
      cairo_push_group(cr);
      SpellFace(cr, name);
      cairo_pop_group_to_source(cr);
      cairo_paint(cr);
      // Grey and darker: the colour leaves, the picture stays readable.
      cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
      // With the saturation operator, the grey fill lends its zero saturation to everything under
      // the 35-radius circle.
      cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
      Circle(cr, 35, 35, 35);
      cairo_fill(cr);
      // ATOP only darkens where pixels already are, so the face's clear corners stay clear.
      cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
      cairo_paint(cr);
    });
  }
  // As wide as the widest screen shows, so no border is left bare. It shows
  // only while a level loads, and waits in memory on the levels' screen for
  // the click: in blocks, at an eighth of its pixels' size.
  ok &= WriteImage(data / "loading.dds", 1366, 768, [](cairo_t* cr) {
    // The sky goes from night at the top through night blue at 60 % to marsh at the bottom.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 768);
    cairo_pattern_add_color_stop_rgb(sky, 0, kNight.r, kNight.g, kNight.b);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, kNightBlue.r, kNightBlue.g, kNightBlue.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, kMarsh.r, kMarsh.g, kMarsh.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cairo_new_path(cr);
    // The ground's upper edge curves from y = 620 at the left to 590 at the right, closed along
    // the bottom.
    cairo_move_to(cr, 0, 620);
    cairo_curve_to(cr, 400, 560, 930, 640, 1366, 590);
    cairo_line_to(cr, 1366, 768);
    cairo_line_to(cr, 0, 768);
    cairo_close_path(cr);
    SetColour(cr, kMarshLight);
    cairo_fill(cr);
    // The tower stands centred at x = 683, half of 1366, its base on the ground at y = 660, 400
    // pixels tall.
    DrawTowerPortrait(cr, FindTower("t_watch_3"), 683, 660, 400);
  });
  return ok;
}

}  // namespace art
