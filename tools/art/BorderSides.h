#pragma once

#include <string>

#include "tools/art/Layout.h"

namespace art {

// "kp/data/sides": the strips that fill the screen left and right of the
// 1024-wide design beside the menus on wide screens, each 280 x 768 (wide
// enough for a 21:9 screen): a lamp-post of the Guild with a parchment
// banner, facing the menu, in front of the menu's own background carried on,
// so that strip and menu meet without a seam. "l" and "r" go beside the
// menus on the night gradient.
void AddBorderSides(Layout& layout);
// The same pair as "<group>/l" and "<group>/r" for the episode select, whose
// sky glows at its horizon over a dark marsh: in the screen's own layout,
// its pictures are held only while that screen is open.
void AddMarshBorderSides(Layout& layout, const std::string& group);

}  // namespace art
