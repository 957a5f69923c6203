#pragma once

#include <string>

#include "Core/Base/TextConversion.h"
#include "Core/Base/WString.h"

// A whole number as the screens show it: decimal, no grouping, a minus sign
// when negative.
inline base::WString DecimalText(long long value) { return base::ToWide(std::to_string(value), base::kEncodingUtf8); }
