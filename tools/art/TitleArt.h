#pragma once

#include <cairo.h>

// The game's title and its maker's mark, shared by the start-up logos and
// the main menu.
namespace art {

// A brass lantern hanging from its ring, lit, its glass centred on (cx, cy);
// size is the glass's height.
void HangingLantern(cairo_t* cr, double cx, double cy, double size);
// "Lanternfall 2" in gilded letters over the subtitle, centred on cx with
// its top at top; the letters are scaled to width.
void TitleLettering(cairo_t* cr, double cx, double top, double width, const char* subtitle);

// The start-up logos, each filling a width x height picture.
void GuildLogo(cairo_t* cr, double width, double height);
void TitleCard(cairo_t* cr, double width, double height);

}  // namespace art
