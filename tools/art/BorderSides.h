#pragma once

#include "tools/art/Layout.h"

namespace art {

// "kp/data/sides": the strips that fill the screen left and right of the
// 1024-wide design beside the menus on wide screens, each 280 x 768 (wide
// enough for a 21:9 screen): a lamp-post of the Guild with a parchment
// banner, facing the menu, in front of the menu's own background carried on,
// so that strip and menu meet without a seam. "l" and "r" go beside the
// menus on the night gradient, "l_marsh" and "r_marsh" beside the episode
// select, whose sky glows at its horizon over a dark marsh.
void AddBorderSides(Layout& layout);

}  // namespace art
