/*
 * Exposes the key table from ShippedTextKeys.inc as a span.
 */
#include "Game/ShippedTextKeys.h"

namespace {

constexpr const char16_t* kKeys[] = {
#include "ShippedTextKeys.inc"
};

}  // namespace

std::span<const char16_t* const> ShippedTextKeys() { return kKeys; }
