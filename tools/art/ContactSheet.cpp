/*
 * Builds one PNG overview of the generated art. Rows groups the chosen frames of the layouts into
 * one row per animation. WriteContactSheet places them left to right, wrapping at the sheet's
 * width, and reserves room for the screen previews and a grid of quarter-size map thumbnails. It
 * then paints everything on a marsh-coloured surface and writes the file. Placement is finished
 * before the surface is made, because the sheet's height is known only at the end.
 */
#include "tools/art/ContactSheet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "tools/art/Paint.h"
#include "tools/art/PngFile.h"
#include "tools/art/ScreenPreviews.h"

namespace art {

namespace {

constexpr int kWidth = 1400;
constexpr int kGap = 6;
// Map thumbnails: a quarter of the 1366 x 768 picture, whose left edge is at
// x -171 of the map.
constexpr double kThumbScale = 0.25;
constexpr int kThumbWidth = 342, kThumbHeight = 192, kMapLeft = -171;

// The frames worth showing, one row per animation.
std::vector<std::vector<const LayoutFrame*>> Rows(std::span<const Layout> layouts) {
  std::vector<std::vector<const LayoutFrame*>> rows;
  std::string current;
  for (const Layout& layout : layouts) {
    for (const LayoutFrame& frame : layout.Frames()) {
      if (frame.width == 1 || !frame.pixels) continue;  // markers and boxes
      const std::string& name = frame.name;
      const std::size_t slash = name.rfind('/');
      // Every name under "ui/" shares one row; any other name is grouped by what comes before its
      // last slash, and a name with no slash is its own row and leaf, since npos + 1 wraps to 0.
      const std::string row = name.rfind("ui/", 0) == 0 ? "ui" : name.substr(0, slash);
      // The leaf is tested below: "frame_032" (nine characters) is kept as 32 % 16 == 0, and
      // "frame_033" is dropped.
      const std::string leaf = name.substr(slash + 1);
      // Rotating towers: the resting frame of every fourth direction.
      if (leaf.rfind("frame_", 0) == 0 && leaf.size() == 9 && std::atoi(leaf.c_str() + 6) % 16 != 0) continue;
      if (name.find("/death/") != std::string::npos || name.find("/special/") != std::string::npos) continue;
      // A new row starts whenever the row name differs from the previous frame's, so a name met
      // again later starts another row.
      if (rows.empty() || row != current) rows.emplace_back();
      current = row;
      rows.back().push_back(&frame);
    }
  }
  return rows;
}

void PaintMap(cairo_t* cr, const Layout& map, int x, int y) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, kThumbWidth, kThumbHeight);
  // The clip keeps the scaled map inside its thumbnail box.
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, kThumbScale, kThumbScale);
  // After scaling, this shift moves map x -171 to the thumbnail's left edge: map x 1195 lands
  // 341.5 pixels in.
  cairo_translate(cr, -kMapLeft, 0);
  for (const LayoutFrame& frame : map.Frames()) {
    // One-pixel-wide frames have no picture to paint and show as an ember glow of radius 40
    // instead.
    if (frame.width == 1) {
      Glow(cr, frame.x, frame.y, 40, palette::kEmber, 1.0);
      continue;
    }
    cairo_set_source_surface(cr, frame.pixels.get(), frame.x, frame.y);
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

}  // namespace

bool WriteContactSheet(std::span<const Layout> layouts, std::span<const Layout> screens, std::span<const Layout> maps,
                       const std::filesystem::path& path) {
  const auto rows = Rows(layouts);
  // First pass places the frames, the second paints them.
  struct Placed {
    const LayoutFrame* frame;
    int x, y;
  };
  std::vector<Placed> placed;
  int y = kGap;
  for (const auto& row : rows) {
    int x = kGap, height = 0;
    for (const LayoutFrame* frame : row) {
      // A frame that would cross the right edge starts a new line below the tallest frame of the
      // current one.
      if (x + frame->width > kWidth) {
        x = kGap;
        y += height + kGap;
        height = 0;
      }
      placed.push_back({frame, x, y});
      x += frame->width + kGap;
      height = std::max(height, frame->height);
    }
    // Each row ends its line, so two rows never share one.
    y += height + kGap;
  }
  const int screensTop = y;
  // Previews are laid out only when there are maps, since they are painted over maps.front().
  if (!maps.empty()) y += ScreenPreviewsHeight(screens, kWidth);
  const int mapsTop = y;
  // 1400 / (342 + 6) gives four thumbnails per line.
  constexpr int kPerRow = kWidth / (kThumbWidth + kGap);
  // Ceiling division: five maps take two lines of 198 pixels each.
  y += static_cast<int>((maps.size() + kPerRow - 1) / kPerRow) * (kThumbHeight + kGap);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, y);
  cairo_t* cr = cairo_create(sheet);
  SetColour(cr, palette::kMarsh);
  cairo_paint(cr);
  for (const Placed& p : placed) {
    cairo_set_source_surface(cr, p.frame->pixels.get(), p.x, p.y);
    cairo_paint(cr);
  }
  if (!maps.empty()) PaintScreenPreviews(cr, screens, maps.front(), screensTop, kWidth);
  for (std::size_t i = 0; i < maps.size(); ++i)
    PaintMap(cr, maps[i], kGap + static_cast<int>(i % kPerRow) * (kThumbWidth + kGap),
             mapsTop + static_cast<int>(i / kPerRow) * (kThumbHeight + kGap));
  cairo_destroy(cr);
  std::error_code error;
  // Errors here are ignored; WritePng then fails and the failure is reported below.
  std::filesystem::create_directories(path.parent_path(), error);
  const bool written = WritePng(sheet, path);
  // The surface is freed whether or not the write succeeded.
  cairo_surface_destroy(sheet);
  if (!written) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return written;
}

}  // namespace art
