#pragma once

#include <cstdint>

// Result of every engine operation that can fail. Callers pass any non-zero
// value up unchanged, so codes other than these two may travel through it.
// A result is never dropped unseen: a caller with nothing to do on a failure
// says so through base::IgnoreResult, with its reason. (clang-format 14 lays
// an attribute before an enum's base as an initialiser.)
// clang-format off
enum [[nodiscard]] QLResultEnum : std::int32_t {
  QL_OK = 0,
  QL_FAIL = 1,
};
// clang-format on
