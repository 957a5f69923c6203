/*
 * Splits a text on one delimiter into tokens trimmed of spaces and tabs, handing them out in turn
 * through a position that becomes kNoTokenLeft after the last one. NextInt and NextFloat convert
 * the next token and leave the target unchanged when no token is left. They return the tokenizer,
 * so reads can chain. CountTokens counts from the start regardless of the current position.
 */
#include "Core/Base/TextTokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "Core/Base/NumberText.h"

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  // Both ends are known to be non-blank here, so find_last_not_of cannot return npos.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Values beyond int or float have no representation there (the conversion
// would be undefined), so the nearest representable value is taken.
int ParseIntClamped(const std::string& token) { return base::LeadingInt(token).value_or(0); }

float ParseFloatClamped(const std::string& token) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  // strtod returns plus or minus HUGE_VAL on overflow, and the clamp brings that to the float
  // limits. Text that does not parse gives 0.
  return static_cast<float>(std::clamp(std::strtod(token.c_str(), nullptr), -kLargest, kLargest));
}

}  // namespace

TextTokenizer::TextTokenizer(std::string text, char delimiter, bool skipEmpty)
    : text_(std::move(text)), delimiter_(delimiter), skipEmpty_(skipEmpty) {
  Trim(text_);
}

std::string_view TextTokenizer::TakeRawToken(std::size_t& position) const {
  const std::size_t end = text_.find(delimiter_, position);
  // With no delimiter left, end is npos and substr takes the rest. For "a,b", the first call gives
  // "a" and position 2; the second gives "b" and kNoTokenLeft.
  const std::string_view token = std::string_view(text_).substr(position, end - position);
  position = end == std::string::npos ? kNoTokenLeft : end + 1;
  return token;
}

bool TextTokenizer::NextToken(std::string* token) {
  while (position_ != kNoTokenLeft) {
    const std::string_view trimmed = TrimBlanks(TakeRawToken(position_));
    if (skipEmpty_ && trimmed.empty()) {
      continue;
    }
    if (token) {
      token->assign(trimmed);
    }
    return true;
  }
  return false;
}

TextTokenizer& TextTokenizer::NextInt(int& value) {
  std::string token;
  if (NextToken(&token)) {
    value = ParseIntClamped(token);
  }
  return *this;
}

TextTokenizer& TextTokenizer::NextFloat(float& value) {
  std::string token;
  if (NextToken(&token)) {
    value = ParseFloatClamped(token);
  }
  return *this;
}

int TextTokenizer::CountTokens() {
  // The count is worked out on the first call and reused afterwards.
  if (!tokenCount_) {
    int count = 0;
    if (skipEmpty_) {
      for (std::size_t position = 0; position != kNoTokenLeft;) {
        count += TrimBlanks(TakeRawToken(position)).empty() ? 0 : 1;
      }
    } else {
      // Without skipping, every delimiter starts one more token, so "a,,b" counts 3 and an empty
      // text counts 1, matching what NextToken hands out.
      count = static_cast<int>(std::count(text_.begin(), text_.end(), delimiter_)) + 1;
    }
    tokenCount_ = count;
  }
  return *tokenCount_;
}

void TextTokenizer::Trim(std::string& text) { text = std::string(TrimBlanks(text)); }
