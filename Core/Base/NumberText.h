#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// The number at the start of a text, as "%d" and "%f" read it but whatever
// the process locale: leading white space is skipped, a sign is taken, and
// reading stops at the first character that does not belong to the number.
// Nothing when the text does not start with a number. Integers beyond the
// int range are clamped to it; floats that are not finite are no number.
std::optional<int> LeadingInt(std::string_view text);
std::optional<float> LeadingFloat(std::string_view text);
// Whether the text starts as a number does, as LeadingFloat reads it, and
// that number is NaN, infinite, or beyond most either way (or beyond what a
// double holds).
bool IsNumberBeyond(std::string_view text, double most);
// The number in six significant digits, as "%g" writes it in the C locale,
// with as many exponent digits as it needs: 1e-30, 2004.01, 1e+09.
std::string ShortNumberText(double value);

}  // namespace base
