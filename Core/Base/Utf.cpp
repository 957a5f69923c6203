/*
 * Converts between UTF-8 and UTF-16 without ever failing: malformed input becomes U+FFFD instead
 * of an error. UTF-8 is first repaired with utf8cpp and then converted. UTF-16 is walked by hand,
 * so lone surrogates can be replaced.
 */
#include "Core/Base/Utf.h"

#include <utf8cpp/utf8.h>

#include <iterator>

namespace base {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

WString WideFromUtf8Lenient(std::string_view utf8) {
  std::string valid;
  utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid), kReplacement);
  WString wide;
  utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(wide));
  return wide;
}

std::string Utf8FromWideLenient(std::u16string_view wide) {
  std::string utf8;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char16_t unit = wide[i];
    char32_t codePoint = unit;
    if (IsHighSurrogate(unit) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
      // A high and low surrogate pair combines into one code point. D83D DE00 gives 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600.
      codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      // An unpaired surrogate cannot be encoded in UTF-8, so it becomes U+FFFD; this covers a high
      // surrogate at the very end of the text.
      codePoint = kReplacement;
    }
    utf8::append(codePoint, std::back_inserter(utf8));
  }
  return utf8;
}

bool IsValidUtf8(std::string_view utf8) { return utf8::is_valid(utf8.begin(), utf8.end()); }

}  // namespace base
