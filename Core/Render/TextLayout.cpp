/*
 * Breaks a text into TextLines and works out where each line's pen starts. LayoutLines hands each
 * character to a TextLineBreaker: line-break characters close a paragraph, spaces and tabs can
 * become break points, other glyphs grow the current word, and characters without a glyph are
 * skipped. The breaker splits the line's width into committed_, spaceRun_ and word_, and PlaceLine
 * uses a closed line's width.
 */
#include "Core/Render/TextLayout.h"

#include <cmath>

namespace render {

TextLineBreaker::TextLineBreaker(const base::WString& text, const TextFormat& format, TextLines* lines)
    : text_(text), format_(format), lines_(lines) {
  StartParagraph(0);
}

void TextLineBreaker::Break(std::size_t index) {
  CloseParagraphLine(index);
  StartParagraph(index + 1);
}

bool TextLineBreaker::Finish() {
  // An indent alone does not make a line: "a\n" has one line with or
  // without one.
  const float width = inSpaces_ ? committed_ + word_ : spaceRun_ + committed_ + word_;
  const bool isLine = width - ParagraphIndent() > 0.0f;
  if (isLine) CloseParagraphLine(text_.size());
  return isLine;
}

void TextLineBreaker::StartParagraph(std::size_t start) {
  lineStart_ = breakAt_ = wordStart_ = start;
  committed_ = spaceRun_ = 0.0f;
  // The indent counts as width of the paragraph's first word, so it takes room in the box like
  // text.
  word_ = format_.firstLineIndent;
  inSpaces_ = false;
  paragraphStart_ = true;
  spaceCount_ = spacesBeforeBreak_ = 0;
}

void TextLineBreaker::Close(std::size_t end, float width, std::uint32_t spaces, bool justifiable) {
  TextLine line;
  line.width = width;
  line.first = static_cast<std::uint32_t>(lineStart_);
  line.count = static_cast<std::uint32_t>(end - lineStart_);
  line.spaceCount = spaces;
  line.xOffset = ParagraphIndent();
  line.justifiable = justifiable;
  lines_->PushBack(line);
}

// The end of a paragraph: spaces before it are dropped with their width.
void TextLineBreaker::CloseParagraphLine(std::size_t end) {
  if (inSpaces_) {
    // AddSpace zeroed word_, so this is the width up to breakAt_, the run's first space.
    Close(breakAt_, committed_ + word_, 0, false);
  } else {
    Close(end, spaceRun_ + committed_ + word_, 0, false);
  }
}

void TextLineBreaker::AddSpace(std::size_t index, const BMFontGlyph& glyph) {
  // Only a run's first space moves the break point: it commits the spaces and word before it and
  // records how many spaces the line keeps if it wraps here.
  if (!inSpaces_) {
    committed_ += spaceRun_ + word_;
    breakAt_ = index;
    spacesBeforeBreak_ = spaceCount_;
    spaceRun_ = 0.0f;
    word_ = 0.0f;
  }
  spaceRun_ += glyph.xAdvance + format_.characterSpacing;
  inSpaces_ = true;
  ++spaceCount_;
}

void TextLineBreaker::AddCharacter(std::size_t index, const BMFontGlyph& glyph, float kerning) {
  if (inSpaces_) {
    inSpaces_ = false;
    wordStart_ = index;
  }
  const float step = kerning + glyph.xAdvance + format_.characterSpacing;
  word_ += step;
  // Box 10, letters advancing 3 and a space 2: in "ab cd" the c makes 6 + 2 + 3 = 11, so "ab"
  // closes with width 6 and "cd" starts the next line. The loop repeats, since the carried word
  // may still be wider than the box.
  while (format_.boxWidth > 0.0f && spaceRun_ + committed_ + word_ > format_.boxWidth) {
    if (breakAt_ == lineStart_) {
      // A character wider than the box on its own stays where it is.
      if (index == lineStart_) return;
      // The line is one word: break it before this character, which then
      // opens the next line with its kerning, as it is drawn.
      Close(index, spaceRun_ + committed_ + word_ - step, spaceCount_, true);
      lineStart_ = breakAt_ = wordStart_ = index;
      word_ = step;
    } else {
      // The spaces at the break belong to neither line.
      Close(breakAt_, committed_, spacesBeforeBreak_, true);
      // word_ keeps the carried word's width, all the new line holds.
      lineStart_ = breakAt_ = wordStart_;
    }
    committed_ = spaceRun_ = 0.0f;
    spaceCount_ = spacesBeforeBreak_ = 0;
    paragraphStart_ = false;
  }
}

void LayoutLines(const base::WString& text, const TextFormat& format, const TextGlyphs& glyphs, TextLines* lines) {
  TextLineBreaker breaker(text, format, lines);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == format.lineBreak) {
      breaker.Break(i);
      continue;
    }
    const BMFontGlyph* glyph = glyphs.Find(c);
    if (!glyph) continue;
    if (IsTextSpace(c)) {
      breaker.AddSpace(i, *glyph);
    } else {
      breaker.AddCharacter(i, *glyph, KerningAt(text, i, *glyph));
    }
  }
  breaker.Finish();
}

TextLinePlacement PlaceLine(const TextLine& line, float width, const TextFormat& format) {
  TextLinePlacement placement;
  // Width 100 and a line of 88 with 3 spaces: justified, each space gets 4 more; centred, the pen
  // starts at 6 plus the indent; right alignment adds no indent.
  const float room = width - line.width;
  switch (format.alignment) {
    case kAlignRight: placement.penX = room; break;
    case kAlignCenter: placement.penX = std::ceil(room * 0.5f) + line.xOffset; break;
    case kAlignJustify:
      placement.penX = line.xOffset;
      if (!line.justifiable) break;
      if (line.spaceCount > 0) {
        placement.extraPerSpace = room / static_cast<float>(line.spaceCount);
      } else if (format.justifySingleWords && line.count > 1) {
        placement.extraPerCharacter = room / static_cast<float>(line.count - 1);
      }
      break;
    default: placement.penX = line.xOffset; break;
  }
  return placement;
}

}  // namespace render
