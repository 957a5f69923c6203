/*
 * Tests LayoutLines, which breaks a text into measured lines, and PlaceLine, which positions one
 * line in a box according to an alignment. Glyphs supplies a small font with fixed advances and
 * one kerning pair. Layout looks the format's fallback character up in that font and copies the
 * TextLines result into a vector. Layout rows list each expected line's first character, count,
 * width, space count, x offset and whether it may be justified. Placement rows list the pen start
 * and the extra room per space and per character.
 */
#include "Core/Render/TextLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using render::TextFormat;
using render::TextLine;

// Letters 10 wide, a space 5, '?' 8; 'V' after 'A' moves 2 closer.
render::BMFontGlyphMap Glyphs() {
  render::BMFontGlyphMap glyphs;
  for (const char16_t c : std::u16string(u"abAV")) glyphs[c].xAdvance = 10.0f;
  glyphs[u' '].xAdvance = 5.0f;
  glyphs[u'?'].xAdvance = 8.0f;
  glyphs[u'V'].kernings[u'A'] = -2.0f;
  return glyphs;
}

std::vector<TextLine> Layout(const base::WString& text, const TextFormat& format) {
  const render::BMFontGlyphMap glyphs = Glyphs();
  const auto fallback = glyphs.find(format.fallback);
  // A fallback that is not in the font is passed as null, and a missing character then takes no
  // room.
  const render::TextGlyphs source{glyphs, fallback == glyphs.end() ? nullptr : &fallback->second};
  render::TextLines lines;
  render::LayoutLines(text, format, source, &lines);
  std::vector<TextLine> out;
  // TextLines is read by index, which lets the long-text test check lines kept both in place and
  // on the heap.
  for (std::size_t i = 0; i < lines.Size(); ++i) out.push_back(lines[i]);
  return out;
}

TextFormat Box(float width) {
  TextFormat format;
  format.boxWidth = width;
  return format;
}

struct LayoutCase {
  const char* name;
  base::WString text;
  TextFormat format;
  // first, count, width, spaces, x offset, justifiable
  std::vector<TextLine> lines;
};

// Takes its arguments in the order the rows read and builds the TextLine in its own field order,
// width first.
TextLine Line(std::uint32_t first, std::uint32_t count, float width, std::uint32_t spaces = 0, float xOffset = 0,
              bool justifiable = false) {
  return {width, first, count, spaces, xOffset, justifiable};
}

TextFormat Indented(float indent, float box = 0) {
  TextFormat format = Box(box);
  format.firstLineIndent = indent;
  return format;
}

TextFormat Spaced(float spacing) {
  TextFormat format;
  format.characterSpacing = spacing;
  return format;
}

TextFormat WithFallback(char16_t fallback) {
  TextFormat format;
  format.fallback = fallback;
  return format;
}

// Worked widths from the rows: "AV" is 10 + 10 - 2 = 18. "a b" with spacing 1 is 10 + 5 + 10 plus
// 1 for each of its 3 characters, 28. An indent of 7 adds to the width and sets the x offset, so
// "ab" becomes 27.
class LayoutLinesTest : public ::testing::TestWithParam<LayoutCase> {};

// In a box of 50, "ab ab ab" keeps "ab ab" at 45, since another " ab" would make 70. A word wider
// than the box breaks between characters, three 10-wide a's fitting into 35, and a character wider
// than the box still takes a line of its own. Every line but a paragraph's last is marked
// justifiable.
TEST_P(LayoutLinesTest, BreaksAndMeasuresLines) {
  const std::vector<TextLine> lines = Layout(GetParam().text, GetParam().format);
  ASSERT_EQ(lines.size(), GetParam().lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    const TextLine& expected = GetParam().lines[i];
    EXPECT_EQ(lines[i].first, expected.first);
    EXPECT_EQ(lines[i].count, expected.count);
    EXPECT_FLOAT_EQ(lines[i].width, expected.width);
    // Only a wrapped line counts its spaces: the unwrapped "ab ab" in the indent row expects 0.
    EXPECT_EQ(lines[i].spaceCount, expected.spaceCount);
    EXPECT_FLOAT_EQ(lines[i].xOffset, expected.xOffset);
    EXPECT_EQ(lines[i].justifiable, expected.justifiable);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, LayoutLinesTest,
    ::testing::Values(
        LayoutCase{"OneLine", u"ab", {}, {Line(0, 2, 20)}},
        LayoutCase{"Empty", u"", {}, {}},
        LayoutCase{"TrailingSpacesTakeNoRoom", u"ab  ", {}, {Line(0, 2, 20)}},
        LayoutCase{"LineBreaks", u"ab\n\na", {}, {Line(0, 2, 20), Line(3, 0, 0), Line(4, 1, 10)}},
        LayoutCase{"FinalLineBreakAddsNoLine", u"ab\n", {}, {Line(0, 2, 20)}},
        LayoutCase{"FinalLineBreakAddsNoLineWithAnIndent", u"ab\n", Indented(7), {Line(0, 2, 27, 0, 7)}},
        LayoutCase{"Kerning", u"AV", {}, {Line(0, 2, 18)}},
        LayoutCase{"CharacterSpacing", u"a b", Spaced(1), {Line(0, 3, 28)}},
        LayoutCase{"MissingCharacterTakesNoRoom", u"a#b", {}, {Line(0, 3, 20)}},
        LayoutCase{"FallbackTakesItsRoom", u"a#b", WithFallback(u'?'), {Line(0, 3, 28)}},
        LayoutCase{"WrapsAtTheLastSpace",
                   u"ab ab ab",
                   Box(50),
                   {Line(0, 5, 45, 1, 0, true), Line(6, 2, 20)}},
        LayoutCase{"SpacesAtTheWrapBelongToNoLine", u"ab   ab", Box(30), {Line(0, 2, 20, 0, 0, true), Line(5, 2, 20)}},
        LayoutCase{"LongWordBreaksBetweenCharacters",
                   u"aaaaaaa",
                   Box(35),
                   {Line(0, 3, 30, 0, 0, true), Line(3, 3, 30, 0, 0, true), Line(6, 1, 10)}},
        LayoutCase{"LongWordAfterAWrap",
                   u"a aaaaa",
                   Box(35),
                   {Line(0, 1, 10, 0, 0, true), Line(2, 3, 30, 0, 0, true), Line(5, 2, 20)}},
        LayoutCase{"CharacterWiderThanTheBoxStays", u"ab", Box(5), {Line(0, 1, 10, 0, 0, true), Line(1, 1, 10)}},
        LayoutCase{"IndentStartsEveryParagraph",
                   u"ab ab\nab",
                   Indented(7),
                   {Line(0, 5, 52, 0, 7), Line(6, 2, 27, 0, 7)}},
        LayoutCase{"IndentOnlyOnAParagraphsFirstLine",
                   u"ab ab",
                   Indented(7, 40),
                   {Line(0, 2, 27, 0, 7, true), Line(3, 2, 20)}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });
// clang-format on

// The first lines are kept in place, the rest on the heap: both read back
// in order.
TEST(LayoutLinesTest, KeepsEveryLineOfATextLongerThanTheLinesKeptInPlace) {
  // Three more lines than kTextLinesInPlace, so the last lines go to the heap.
  constexpr std::uint32_t kLines = render::kTextLinesInPlace + 3;
  base::WString text;
  // Lines alternate "a" and "ab", each ended by a line break; the final break adds no line, so
  // there are exactly kLines.
  for (std::uint32_t i = 0; i < kLines; ++i) text += i % 2 ? u"ab\n" : u"a\n";
  const std::vector<TextLine> lines = Layout(text, {});
  ASSERT_EQ(lines.size(), kLines);
  std::uint32_t first = 0;
  for (std::uint32_t i = 0; i < kLines; ++i) {
    const std::uint32_t count = i % 2 ? 2 : 1;
    EXPECT_EQ(lines[i].first, first) << i;
    EXPECT_EQ(lines[i].count, count) << i;
    EXPECT_FLOAT_EQ(lines[i].width, 10.0f * static_cast<float>(count)) << i;
    // The next line starts after this line's characters and its line break.
    first += count + 1;
  }
}

// width is the box width the line is placed in; alignment takes one of the render alignment
// constants.
struct PlacementCase {
  const char* name;
  TextLine line;
  float width;
  std::uint32_t alignment;
  bool justifySingleWords;
  render::TextLinePlacement expected;
};

class PlaceLineTest : public ::testing::TestWithParam<PlacementCase> {};

// Left starts the pen at the line's offset, 7. Right starts it at 100 - 20 = 80, since the width
// already holds the offset. Centre takes half of the 1 spare, 0.5, plus the offset 3, and lands on
// 4. Justify spreads 10 spare over 2 spaces, 5 each. A single word of 4 characters spreads 6 over
// its 3 gaps, 2 each, unless justifySingleWords is off. A line not marked justifiable gets no
// extra room.
TEST_P(PlaceLineTest, AlignsAndJustifies) {
  TextFormat format;
  format.alignment = GetParam().alignment;
  format.justifySingleWords = GetParam().justifySingleWords;
  const render::TextLinePlacement placement = render::PlaceLine(GetParam().line, GetParam().width, format);
  EXPECT_FLOAT_EQ(placement.penX, GetParam().expected.penX);
  EXPECT_FLOAT_EQ(placement.extraPerSpace, GetParam().expected.extraPerSpace);
  EXPECT_FLOAT_EQ(placement.extraPerCharacter, GetParam().expected.extraPerCharacter);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PlaceLineTest,
    ::testing::Values(
        PlacementCase{"Left", Line(0, 2, 20, 0, 7), 100, render::kAlignLeft, true, {7, 0, 0}},
        PlacementCase{"Right", Line(0, 2, 20, 0, 7), 100, render::kAlignRight, true, {80, 0, 0}},
        PlacementCase{"CentreRoundsUp", Line(0, 2, 99, 0, 3), 100, render::kAlignCenter, true, {4, 0, 0}},
        PlacementCase{
            "JustifySpreadsOverSpaces", Line(0, 8, 90, 2, 0, true), 100, render::kAlignJustify, true, {0, 5, 0}},
        PlacementCase{"JustifySingleWord", Line(0, 4, 94, 0, 0, true), 100, render::kAlignJustify, true, {0, 0, 2}},
        PlacementCase{"SingleWordsLeftAlone", Line(0, 4, 94, 0, 0, true), 100, render::kAlignJustify, false, {0, 0, 0}},
        PlacementCase{"LastLineNotJustified", Line(0, 8, 90, 2), 100, render::kAlignJustify, true, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

}  // namespace
