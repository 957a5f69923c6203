#pragma once

#include <cairo.h>

#include <span>

#include "tools/art/Layout.h"

namespace art {

// Pictures of the screens as a player meets them, for the contact sheet: the
// layers one moment shows over a map, the buttons where the game puts them
// and sample texts in faces like the game's fonts, white and centred in
// their boxes; then every unlock icon. Screens are found by their layout's
// path; the map is drawn under them.
int ScreenPreviewsHeight(std::span<const Layout> screens, int width);
void PaintScreenPreviews(cairo_t* cr, std::span<const Layout> screens, const Layout& map, int top, int width);

}  // namespace art
