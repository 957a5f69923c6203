#pragma once

#include <string_view>

#include "Core/Base/WString.h"

namespace base {

// A change as a player reads it: "+" before a gain or none, "-" before a
// loss, and the gap the caller wants between the sign and the number: "+12",
// "- 3", never "+-3".
WString SignedText(long long value, std::u16string_view gap = {});

}  // namespace base
