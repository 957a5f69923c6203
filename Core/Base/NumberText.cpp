/*
 * Parses and prints numbers independently of the process locale. Integers go through a
 * hand-written digit loop; floating point goes through std::from_chars and std::to_chars. Every
 * parser first skips the same leading white space.
 */
#include "Core/Base/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace base {
namespace {

std::string_view SkipLeadingSpace(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\n\v\f\r");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

}  // namespace

std::optional<int> LeadingInt(std::string_view text) {
  text = SkipLeadingSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  // The accumulator saturates at INT_MAX + 1. This stops long runs of digits from overflowing, and
  // negating it gives exactly INT_MIN: "-2147483648" gives INT_MIN, and "99999999999" gives
  // INT_MAX.
  constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), limit);
  }
  if (negative) return static_cast<int>(-value);
  return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

std::optional<float> LeadingFloat(std::string_view text) {
  text = SkipLeadingSpace(text);
  // from_chars accepts a leading minus but not a plus, so the plus is stripped by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Out-of-range text such as "1e40" reports an error and gives nothing. "inf" and "nan" parse,
  // but they are rejected as not finite.
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsNumberBeyond(std::string_view text, double most) {
  text = SkipLeadingSpace(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A magnitude beyond the range of double counts as beyond any limit. Text that is not a number
  // at all does not.
  if (error == std::errc::result_out_of_range) return true;
  if (error != std::errc()) return false;
  return !std::isfinite(value) || std::fabs(value) > most;
}

std::string ShortNumberText(double value) {
  char text[32];
  // If the conversion does not fit in the buffer, the result is an empty string.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace base
