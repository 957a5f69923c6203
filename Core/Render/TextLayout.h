#pragma once

#include <cstdint>
#include <utility>

#include "Core/Base/WString.h"
#include "Core/Render/BMFontGlyph.h"
#include "Core/Render/BMFontGlyphIndex.h"
#include "Core/Render/TextFormat.h"
#include "Core/Render/TextLayoutList.h"

namespace render {

// One laid-out line: a range of the text and how it sits in the text's box.
struct TextLine {
  float width = 0.0f;
  std::uint32_t first = 0;  // index of its first character in the text
  std::uint32_t count = 0;
  std::uint32_t spaceCount = 0;
  float xOffset = 0.0f;  // the first-line indent of a paragraph's first line
  // Only a line that wrapped is stretched by justification.
  bool justifiable = false;
};

inline constexpr std::size_t kTextLinesInPlace = 1024;
using TextLines = TextLayoutList<TextLine, kTextLinesInPlace>;

// The glyph each character is laid out and drawn with.
struct TextGlyphs {
  const BMFontGlyphMap& glyphs;
  // Stands in for characters without a glyph; null: they are skipped.
  const BMFontGlyph* fallback = nullptr;
  // The font's index over the same glyphs, when it has one.
  const BMFontGlyphIndex* index = nullptr;

  const BMFontGlyph* Find(char16_t character) const {
    if (index) {
      const BMFontGlyph* glyph = index->Find(character);
      return glyph ? glyph : fallback;
    }
    const auto found = glyphs.find(character);
    return found == glyphs.end() ? fallback : &found->second;
  }
};

inline bool IsTextSpace(char16_t character) { return character == u' ' || character == u'\t'; }

// The kerning of the character at index against the one before it in the
// text (none for the first).
inline float KerningAt(const base::WString& text, std::size_t index, const BMFontGlyph& glyph) {
  const char16_t previous = index > 0 ? text[index - 1] : u'\0';
  return previous == u'\0' ? 0.0f : glyph.KerningAfter(previous);
}

// Takes a text's characters one after the other and closes its lines: at
// each line break and, when the format has a box width, at the space after
// the last word that fits, or inside a word that alone is wider than the box.
// Spaces at a wrap or at the end belong to no line. A draw that needs no
// line's width before its glyphs are placed feeds it as it goes.
class TextLineBreaker {
 public:
  TextLineBreaker(const base::WString& text, const TextFormat& format, TextLines* lines);

  // The line-break character at index.
  void Break(std::size_t index);
  void AddSpace(std::size_t index, const BMFontGlyph& glyph);
  // kerning: against the character before, as KerningAt gives it.
  void AddCharacter(std::size_t index, const BMFontGlyph& glyph, float kerning);
  // After the last character: false when the last paragraph makes no line,
  // as one that holds nothing wider than its indent.
  bool Finish();

 private:
  void StartParagraph(std::size_t start);
  float ParagraphIndent() const { return paragraphStart_ ? format_.firstLineIndent : 0.0f; }
  void Close(std::size_t end, float width, std::uint32_t spaces, bool justifiable);
  void CloseParagraphLine(std::size_t end);

  const base::WString& text_;
  const TextFormat& format_;
  TextLines* lines_;
  std::size_t lineStart_ = 0;
  std::size_t breakAt_ = 0;  // where the line may end: the spaces after its last whole word
  std::size_t wordStart_ = 0;
  float committed_ = 0.0f;  // width of the line up to the break position
  float spaceRun_ = 0.0f;
  float word_ = 0.0f;
  bool inSpaces_ = false;
  bool paragraphStart_ = true;
  std::uint32_t spaceCount_ = 0;
  std::uint32_t spacesBeforeBreak_ = 0;
};

// Breaks the whole text into lines, as TextLineBreaker does.
void LayoutLines(const base::WString& text, const TextFormat& format, const TextGlyphs& glyphs, TextLines* lines);

// Where a line's pen starts and what justification adds after each space
// and after each other character.
struct TextLinePlacement {
  float penX = 0.0f;
  float extraPerSpace = 0.0f;
  float extraPerCharacter = 0.0f;
};

// For a text whose alignment width is width.
TextLinePlacement PlaceLine(const TextLine& line, float width, const TextFormat& format);

// Walks a line's glyphs as a draw places them: each kerned against the
// character before it, then the pen past it by its advance, the spacing and
// what justification adds.
class GlyphPen {
 public:
  explicit GlyphPen(const TextFormat& format) : characterSpacing_(format.characterSpacing) {}

  void StartLine(const TextLinePlacement& placement, float y) {
    placement_ = placement;
    x_ = placement.penX;
    y_ = y;
  }
  void PassSpace(const BMFontGlyph& glyph) { x_ += glyph.xAdvance + characterSpacing_ + placement_.extraPerSpace; }
  // The top left corner of the glyph's picture; the pen then stands past it.
  std::pair<float, float> Place(const BMFontGlyph& glyph, float kerning) {
    x_ += kerning;
    const std::pair<float, float> corner{x_ + glyph.xOffset, y_ + glyph.yOffset};
    x_ += glyph.xAdvance + characterSpacing_ + placement_.extraPerCharacter;
    return corner;
  }

 private:
  float characterSpacing_;
  TextLinePlacement placement_;
  float x_ = 0.0f;
  float y_ = 0.0f;
};

}  // namespace render
