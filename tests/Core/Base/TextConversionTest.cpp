/*
 * Checks base::ToWide and base::ToNarrow, which convert between narrow strings and base::WString
 * under an encoding code. The UTF-8, ANSI and OEM codes are all expected to convert as UTF-8.
 * Malformed or forbidden input is expected to turn into U+FFFD rather than vanish. The byte code
 * maps each byte to the code unit of equal value, and an unknown code yields empty text.
 */
#include "Core/Base/TextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace std::string_literals;

// Every test looping over these expects identical UTF-8 results from each code, so a code added
// here must also convert as UTF-8.
constexpr unsigned kUtf8Codes[] = {base::kEncodingUtf8, base::kEncodingAnsi, base::kEncodingOem};

TEST(TextConversionTest, Utf8CodesConvertEAcuteBothWays) {
  for (const unsigned code : kUtf8Codes) {
    SCOPED_TRACE(code);
    EXPECT_EQ(base::ToWide("\xC3\xA9", code), u"\u00E9");
    EXPECT_EQ(base::ToNarrow(u"\u00E9", code), "\xC3\xA9");
  }
}

TEST(TextConversionTest, Utf8CodesKeepWholeTextBeyondLatin1AndEmbeddedNul) {
  // The s suffix keeps the embedded NUL and the bytes after it, which a plain char pointer would
  // cut off; U+1F3F0 lies outside the BMP, so on the wide side it takes two char16_t units.
  const std::string narrow = "kp/\xE6\x97\xA5\xE2\x82\xAC\0\xF0\x9F\x8F\xB0.png"s;
  const base::WString wide = u"kp/\u65E5\u20AC\0\U0001F3F0.png"s;
  for (const unsigned code : kUtf8Codes) {
    SCOPED_TRACE(code);
    EXPECT_EQ(base::ToWide(narrow, code), wide);
    EXPECT_EQ(base::ToNarrow(wide, code), narrow);
  }
}

TEST(TextConversionTest, MalformedUtf8BecomesReplacementCharacter) {
  struct Case {
    std::string narrow;
    base::WString wide;
  };
  // A cut-off multi-byte sequence yields one U+FFFD, and the byte that interrupts it ('z') is
  // still read as its own character.
  const Case cases[] = {
      // clang-format off
      {"a\xFF" "b", u"a\uFFFDb"},
      // clang-format on
      {"end\xE2\x82", u"end\uFFFD"},
      {"a\xF0\x9F\x8Fz", u"a\uFFFDz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.narrow));
    EXPECT_EQ(base::ToWide(c.narrow, base::kEncodingUtf8), c.wide);
  }
}

TEST(TextConversionTest, ForbiddenUtf8FormsBecomeOnlyReplacementCharacters) {
  const std::string forms[] = {
      "\xED\xA0\x80",      // an encoded surrogate
      "\xC0\xAF",          // overlong '/'
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\x80\x80",          // continuation bytes without a lead
  };
  for (const std::string& form : forms) {
    SCOPED_TRACE(testing::PrintToString(form));
    const base::WString wide = base::ToWide(form, base::kEncodingUtf8);
    // How many U+FFFD each form yields is left open; non-empty proves the bytes were not silently
    // dropped.
    EXPECT_FALSE(wide.empty());
    EXPECT_TRUE(std::all_of(wide.begin(), wide.end(), [](char16_t unit) { return unit == u'\uFFFD'; }));
  }
}

TEST(TextConversionTest, LoneSurrogateBecomesReplacementCharacter) {
  // 0xD83C is a high surrogate with nothing to pair with, and reversedPair puts the low half
  // first, so no unit pairs and each becomes its own U+FFFD.
  const char16_t loneHigh[] = {u'a', 0xD83C, u'b', 0};
  const char16_t reversedPair[] = {0xDFF0, 0xD83C, 0};
  // clang-format off
  EXPECT_EQ(base::ToNarrow(loneHigh, base::kEncodingUtf8), "a\xEF\xBF\xBD" "b");
  // clang-format on
  EXPECT_EQ(base::ToNarrow(reversedPair, base::kEncodingUtf8), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TextConversionTest, RawBytesWidenAsLatin1AndRoundTripEveryByte) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) {
    bytes.push_back(static_cast<char>(byte));
  }
  const base::WString wide = base::ToWide(bytes, base::kEncodingBytes);
  ASSERT_EQ(wide.size(), 256u);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    EXPECT_EQ(wide[i], static_cast<char16_t>(i));
  }
  EXPECT_EQ(base::ToNarrow(wide, base::kEncodingBytes), bytes);
}

TEST(TextConversionTest, UnknownCodeGivesEmptyText) {
  // Both values are expected to be unknown codes: text comes out empty both ways instead of
  // falling back to another encoding.
  for (const unsigned code : {4u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(base::ToWide("abc", code), u"");
    EXPECT_EQ(base::ToNarrow(u"abc", code), "");
  }
}

TEST(TextConversionTest, RemoveCharDropsEveryOccurrenceOnly) {
  EXPECT_EQ(RemoveChar(" a b  c ", ' '), "abc");
  EXPECT_EQ(RemoveChar("1;\t2 ;3", ' '), "1;\t2;3");
  EXPECT_EQ(RemoveChar("abc", ' '), "abc");
}

}  // namespace
