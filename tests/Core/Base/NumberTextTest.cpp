/*
 * Tests the text-to-number readers and the signed formatting. LeadingInt and LeadingFloat read a
 * number at the start of a string, skipping leading whitespace and stopping at the first character
 * that cannot continue it. They return nullopt when no number is there. SignedText puts a sign and
 * an optional gap before a value.
 */
#include "Core/Base/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Core/Base/SignedText.h"

namespace {

struct IntCase {
  const char* text;
  std::optional<int> expected;
};

TEST(NumberTextTest, LeadingIntReadsLikeAtoiWithoutOverflow) {
  // Values past the int range clamp to INT_MAX or INT_MIN instead of overflowing, and a lone sign
  // is not a number.
  const IntCase cases[] = {
      {"42", 42},
      {"  -7;", -7},
      {"+3", 3},
      {"2.5", 2},
      {"12px", 12},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"-", std::nullopt},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
      {"\t0", 0},
  };
  for (const IntCase& c : cases) EXPECT_EQ(base::LeadingInt(c.text), c.expected) << '"' << c.text << '"';
}

struct FloatCase {
  const char* text;
  std::optional<float> expected;
};

TEST(NumberTextTest, LeadingFloatReadsWithAPointWhateverTheLocale) {
  // A comma is not read as a decimal point, so 7,5 gives 7. An exponent is read, but a value too
  // large for float, inf and nan all give nullopt.
  const FloatCase cases[] = {
      {"2.5", 2.5f},         {" -0.25", -0.25f}, {"+1e2", 100.0f},        {"3px", 3.0f},         {"7,5", 7.0f},
      {"abc", std::nullopt}, {"", std::nullopt}, {"1e999", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(base::LeadingFloat(c.text), c.expected) << '"' << c.text << '"';
}

struct SignedCase {
  long long value;
  const char16_t* gap;
  const char16_t* expected;
};

// A loss keeps its own sign: the "+" of a gain is never put before it.
TEST(NumberTextTest, SignedTextSignsAGainAndALossOnce) {
  // Zero counts as a gain and gets +, and the gap goes between the sign and the digits. Both
  // extremes of long long, the smallest of which has no positive counterpart, keep all their
  // digits.
  const SignedCase cases[] = {
      {25, u"", u"+25"},
      {-3, u"", u"-3"},
      {0, u"", u"+0"},
      {12, u" ", u"+ 12"},
      {-12, u" ", u"- 12"},
      {LLONG_MIN, u"", u"-9223372036854775808"},
      {LLONG_MAX, u"", u"+9223372036854775807"},
  };
  for (const SignedCase& c : cases)
    EXPECT_EQ(base::SignedText(c.value, c.gap), c.expected) << c.value << " gap of " << std::u16string(c.gap).size();
}

}  // namespace
