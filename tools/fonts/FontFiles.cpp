/*
 * Writes a GlyphAtlas to disk as one RGBA PNG per page plus a text description in BMFont's XML
 * form. WriteFont creates the target folder, turns each page into pixels with PagePixels, saves
 * them with WritePng, then writes the description with WriteDescription. Both sides get their page
 * names from PageFileName, so the description always names the files that were written beside it.
 * Glyph coverage travels only in the alpha channel over white colour channels. Writing stops at
 * the first file that fails, with a message on stderr.
 */
#include "FontFiles.h"

#include <png.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace fonts {

namespace {

// Lets unique_ptr close the file on every return path, including the return after libpng's error
// jump.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Expects rgba to hold width * height * 4 bytes, rows top first; returns false when the file
// cannot be opened or libpng reports an error.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports errors by jumping back here, where setjmp then returns nonzero; this must be
  // set up before any other libpng call on these structs so that both are freed on failure.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  // Rows unfiltered: a page is white with a varying alpha, which deflate
  // packs as well as any filter would, and each filter libpng may choose is
  // undone byte by byte when the game reads the page (the Paeth rows of
  // libpng's own choice doubled the largest page's decoding).
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int row = 0; row < height; ++row) {
    // Each row starts width * 4 bytes after the previous one: for width 256, row 3 starts at byte
    // 3072.
    png_write_row(png, rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Builds one page: glyphs on other pages are skipped, and glyphs of zero size write nothing.
std::vector<std::uint8_t> PagePixels(const GlyphAtlas& atlas, int page) {
  const auto width = static_cast<std::size_t>(atlas.pageWidth);
  const std::size_t pixels = width * static_cast<std::size_t>(atlas.pageHeight);
  std::vector<std::uint8_t> rgba(pixels * 4, 0);
  // White everywhere, so that filtering at a glyph's edge never darkens it.
  for (std::size_t i = 0; i < pixels; ++i) rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
  for (const AtlasGlyph& glyph : atlas.glyphs) {
    if (glyph.page != page) continue;
    for (int row = 0; row < glyph.height; ++row) {
      for (int column = 0; column < glyph.width; ++column) {
        // Offset 3 selects the alpha byte: on a 256-wide page, a glyph at (10, 20) puts its first
        // pixel at (20 * 256 + 10) * 4 + 3 = 20523.
        const std::size_t target = (static_cast<std::size_t>(glyph.y + row) * width + glyph.x + column) * 4 + 3;
        rgba[target] = glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)];
      }
    }
  }
  return rgba;
}

// Stem "title" and page 2 give "title_2.png".
std::string PageFileName(const std::string& stem, int page) { return stem + "_" + std::to_string(page) + ".png"; }

// Builds the whole description in memory and only then opens the file; false when it cannot be
// opened or fewer bytes than the text's length are written.
bool WriteDescription(const GlyphAtlas& atlas, const std::string& path, const std::string& stem) {
  tinyxml2::XMLPrinter printer;
  printer.PushHeader(false, true);
  printer.OpenElement("font");
  printer.OpenElement("info");
  printer.PushAttribute("face", atlas.face.c_str());
  printer.PushAttribute("size", atlas.size);
  printer.PushAttribute("bold", atlas.bold ? 1 : 0);
  printer.PushAttribute("italic", atlas.italic ? 1 : 0);
  printer.PushAttribute("charset", "");
  printer.PushAttribute("unicode", 1);
  printer.PushAttribute("stretchH", 100);
  printer.PushAttribute("smooth", 1);
  printer.PushAttribute("aa", 1);
  printer.PushAttribute("padding", "0,0,0,0");
  // The same gap is written for both axes: spacing 2 gives "2,2".
  const std::string spacing = std::to_string(atlas.spacing) + "," + std::to_string(atlas.spacing);
  printer.PushAttribute("spacing", spacing.c_str());
  printer.PushAttribute("outline", 0);
  printer.CloseElement();

  printer.OpenElement("common");
  printer.PushAttribute("lineHeight", atlas.lineHeight);
  printer.PushAttribute("base", atlas.base);
  printer.PushAttribute("scaleW", atlas.pageWidth);
  printer.PushAttribute("scaleH", atlas.pageHeight);
  printer.PushAttribute("pages", atlas.pageCount);
  printer.PushAttribute("packed", 0);
  printer.PushAttribute("alphaChnl", 0);
  // Alpha 0 marks the channel holding the glyph data and 4 marks the colour channels as full,
  // matching the white pages of PagePixels.
  printer.PushAttribute("redChnl", 4);
  printer.PushAttribute("greenChnl", 4);
  printer.PushAttribute("blueChnl", 4);
  printer.CloseElement();

  printer.OpenElement("pages");
  for (int page = 0; page < atlas.pageCount; ++page) {
    printer.OpenElement("page");
    printer.PushAttribute("id", page);
    printer.PushAttribute("file", PageFileName(stem, page).c_str());
    printer.CloseElement();
  }
  printer.CloseElement();

  printer.OpenElement("chars");
  // Counts every glyph, including zero-size ones such as a space, which Pack leaves at page 0 and
  // position (0, 0).
  printer.PushAttribute("count", static_cast<int>(atlas.glyphs.size()));
  for (const AtlasGlyph& glyph : atlas.glyphs) {
    printer.OpenElement("char");
    printer.PushAttribute("id", glyph.code);
    printer.PushAttribute("x", glyph.x);
    printer.PushAttribute("y", glyph.y);
    printer.PushAttribute("width", glyph.width);
    printer.PushAttribute("height", glyph.height);
    printer.PushAttribute("xoffset", glyph.xOffset);
    printer.PushAttribute("yoffset", glyph.yOffset);
    printer.PushAttribute("xadvance", glyph.xAdvance);
    printer.PushAttribute("page", glyph.page);
    // 15: all four channels of the page, as BMFont writes for packed-free fonts.
    printer.PushAttribute("chnl", 15);
    printer.CloseElement();
  }
  printer.CloseElement();

  printer.OpenElement("kernings");
  printer.PushAttribute("count", static_cast<int>(atlas.kernings.size()));
  for (const KerningPair& pair : atlas.kernings) {
    printer.OpenElement("kerning");
    printer.PushAttribute("first", pair.first);
    printer.PushAttribute("second", pair.second);
    printer.PushAttribute("amount", pair.amount);
    printer.CloseElement();
  }
  printer.CloseElement();
  printer.CloseElement();

  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  // CStrSize includes the terminating null, which is dropped so the file ends at the closing tag.
  const auto length = static_cast<std::size_t>(printer.CStrSize() - 1);
  return std::fwrite(printer.CStr(), 1, length, file.get()) == length;
}

}  // namespace

// basePath has no extension: "out/fonts/title" writes "out/fonts/title_0.png" and onward, then
// "out/fonts/title.fnt".
bool WriteFont(const GlyphAtlas& atlas, const std::string& basePath) {
  const std::filesystem::path base(basePath);
  std::error_code error;
  // A failure here is not reported directly; it surfaces when the first file cannot be opened.
  std::filesystem::create_directories(base.parent_path(), error);
  const std::string stem = base.filename().string();
  for (int page = 0; page < atlas.pageCount; ++page) {
    const std::string path = (base.parent_path() / PageFileName(stem, page)).string();
    if (!WritePng(path, atlas.pageWidth, atlas.pageHeight, PagePixels(atlas, page))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
  }
  if (!WriteDescription(atlas, basePath + ".fnt", stem)) {
    std::fprintf(stderr, "cannot write %s.fnt\n", basePath.c_str());
    return false;
  }
  return true;
}

}  // namespace fonts
