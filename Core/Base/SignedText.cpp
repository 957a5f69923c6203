#include "Core/Base/SignedText.h"

#include <string>

#include "Core/Base/TextConversion.h"

namespace base {

// The magnitude is taken unsigned, so the most negative value keeps its
// digits.
WString SignedText(long long value, std::u16string_view gap) {
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  WString text(1, value < 0 ? u'-' : u'+');
  text += gap;
  text += ToWide(std::to_string(magnitude), kEncodingUtf8);
  return text;
}

}  // namespace base
