#pragma once

#include <span>

// The keys of the table of texts the program was built with: every text its
// screens, levels, towers, units and lessons were written to ask for.
std::span<const char16_t* const> ShippedTextKeys();
