/*
 * Renders the requested characters of a font file with FreeType into grey coverage bitmaps, packs
 * them onto pages and lists their kerning pairs, filling a GlyphAtlas. BuildAtlas opens the
 * library and face, sets the pixel size and line metrics, then runs RenderGlyph for each code,
 * Pack and FindKernings in that order. Pack needs the glyph sizes and the spacing already set, and
 * kerning is looked up only for the glyphs that rendered. The library and face are held by
 * unique_ptr, so every early return releases them.
 */
#include "GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <memory>

namespace fonts {

namespace {

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// FreeType positions are in 1/64 pixel; adding 32 rounds half up: 800 (12.5 px) gives 832 >> 6 =
// 13.
int Round26Dot6(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

// False when the face has no glyph for the code (index 0) or cannot render it, and the caller then
// drops the code. A non-grey bitmap is refused unless it is empty, so a space is kept with zero
// size and only its advance.
bool RenderGlyph(FT_Face face, std::uint32_t code, int base, AtlasGlyph* glyph) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0) return false;
  glyph->code = code;
  glyph->width = static_cast<int>(bitmap.width);
  glyph->height = static_cast<int>(bitmap.rows);
  glyph->xOffset = slot->bitmap_left;
  // base is the rounded ascender and bitmap_top the height above the baseline: base 24 and
  // bitmap_top 18 give a yOffset of 6.
  glyph->yOffset = base - slot->bitmap_top;
  glyph->xAdvance = Round26Dot6(slot->advance.x);
  glyph->coverage.resize(static_cast<std::size_t>(glyph->width) * static_cast<std::size_t>(glyph->height));
  for (int row = 0; row < glyph->height; ++row) {
    // pitch can exceed the width because of row padding, so rows are copied one at a time rather
    // than as one block.
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + glyph->width, glyph->coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph->width);
  }
  return true;
}

// Shelves, tallest glyphs first, so that each row wastes little height.
void Pack(int maxPageHeight, GlyphAtlas* atlas) {
  // Sorting pointers leaves atlas->glyphs in input order for the description; the stable sort
  // keeps glyphs of equal height in that order too.
  std::vector<AtlasGlyph*> order;
  for (AtlasGlyph& glyph : atlas->glyphs) order.push_back(&glyph);
  std::stable_sort(order.begin(), order.end(),
                   [](const AtlasGlyph* a, const AtlasGlyph* b) { return a->height > b->height; });
  const int gap = atlas->spacing;
  int page = 0;
  int x = gap;
  int y = gap;
  int shelf = 0;
  for (AtlasGlyph* glyph : order) {
    // Empty glyphs take no room and keep their default page and position.
    if (glyph->width == 0 || glyph->height == 0) continue;
    // A glyph that does not fit the row starts a new shelf below the tallest glyph so far: with
    // width 256 and gap 2, x 240 plus a 20-wide glyph plus 2 is 262, so it wraps.
    if (x + glyph->width + gap > atlas->pageWidth) {
      x = gap;
      y += shelf + gap;
      shelf = 0;
    }
    // Checked after the shelf move, so a glyph that wrapped below the page's height limit opens a
    // new page.
    if (y + glyph->height + gap > maxPageHeight) {
      ++page;
      x = gap;
      y = gap;
      shelf = 0;
    }
    glyph->page = page;
    glyph->x = x;
    glyph->y = y;
    x += glyph->width + gap;
    shelf = std::max(shelf, glyph->height);
  }
  atlas->pageCount = page + 1;
  // A single page is cut to its last shelf: y 40, shelf 18 and gap 2 give 60 when that is under
  // the limit.
  atlas->pageHeight = page == 0 ? std::min(maxPageHeight, y + shelf + gap) : maxPageHeight;
}

// Tries every ordered pair, a glyph with itself included, and keeps only nonzero amounts; a face
// without kerning gives none.
void FindKernings(FT_Face face, GlyphAtlas* atlas) {
  if (!FT_HAS_KERNING(face)) return;
  for (const AtlasGlyph& left : atlas->glyphs) {
    const FT_UInt leftIndex = FT_Get_Char_Index(face, left.code);
    for (const AtlasGlyph& right : atlas->glyphs) {
      FT_Vector delta{};
      if (FT_Get_Kerning(face, leftIndex, FT_Get_Char_Index(face, right.code), FT_KERNING_DEFAULT, &delta) != 0) {
        continue;
      }
      const int amount = Round26Dot6(delta.x);
      if (amount != 0) atlas->kernings.push_back({left.code, right.code, amount});
    }
  }
}

}  // namespace

// Appends to atlas->glyphs and atlas->kernings without clearing them, and returns true even when
// no code rendered.
bool BuildAtlas(const std::string& fontPath, int pixelSize, const std::vector<std::uint32_t>& codes, int pageWidth,
                int maxPageHeight, GlyphAtlas* atlas) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    std::fprintf(stderr, "FreeType cannot start\n");
    return false;
  }
  const Library library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), fontPath.c_str(), 0, &rawFace) != 0) {
    std::fprintf(stderr, "cannot open the face %s\n", fontPath.c_str());
    return false;
  }
  // Declared after the library, so the face is released first.
  const Face face(rawFace);
  // A width of 0 tells FreeType to use the same value as the height.
  if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    std::fprintf(stderr, "%s has no size %d\n", fontPath.c_str(), pixelSize);
    return false;
  }
  const FT_Size_Metrics& metrics = face->size->metrics;
  atlas->face =
      std::string(face->family_name ? face->family_name : "") + " " + (face->style_name ? face->style_name : "");
  atlas->bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  atlas->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  atlas->size = pixelSize;
  atlas->base = Round26Dot6(metrics.ascender);
  atlas->lineHeight = Round26Dot6(metrics.height);
  atlas->pageWidth = pageWidth;
  // Set before Pack, which reads it as the gap around every glyph.
  atlas->spacing = 2;
  for (const std::uint32_t code : codes) {
    AtlasGlyph glyph;
    if (RenderGlyph(face.get(), code, atlas->base, &glyph)) atlas->glyphs.push_back(std::move(glyph));
  }
  Pack(maxPageHeight, atlas);
  FindKernings(face.get(), atlas);
  return true;
}

}  // namespace fonts
