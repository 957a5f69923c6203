#pragma once

#include "Core/Base/Result.h"

namespace base {

// Lets a result go on purpose where no failure of it changes what happens
// next. The reason is written at the call, so that a reader sees why the
// failure does not matter there rather than guessing whether it was missed.
constexpr void IgnoreResult(QLResultEnum /*result*/, const char* /*why*/) {}

}  // namespace base
