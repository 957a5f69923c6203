#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Core/Base/WString.h"
#include "Core/File/ReadProblem.h"

namespace file {

// The most bytes of each kind of text the game reads. Its own files take a
// small part of each; a larger one was not made for the game, and reading it
// whole would hold the start up and take its size in memory.
// ';'-separated sheets and the upgrades: a sheet of 100,000 rows takes
// under 5 MB.
inline constexpr std::uint32_t kMostSheetBytes = 16u << 20;
// A language's string table.
inline constexpr std::uint32_t kMostStringsBytes = 8u << 20;
// Settings, the catalogue, the logo list and the play link.
inline constexpr std::uint32_t kMostSettingsBytes = 1u << 20;
// Any other text: levels, shader sources, the tutorial script.
inline constexpr std::uint32_t kMostTextBytes = 16u << 20;

// The whole file up to its first zero byte, without a UTF-8 byte-order mark
// (bomFound tells whether there was one); empty when it cannot be read whole.
// A file larger than maxBytes is not read: that is logged with its name and
// the limit.
std::string ReadTextFile(const base::WString& path, std::uint32_t maxBytes = kMostTextBytes, bool* bomFound = nullptr);
// The same whole, zero bytes and all, for a reader that asks whether the
// file holds text at all.
std::string ReadTextBytes(const base::WString& path, std::uint32_t maxBytes = kMostTextBytes, bool* bomFound = nullptr);
// No zero byte or other control character but tab, line feed and carriage
// return: what a table of texts or a sheet holds, and a picture, a sound or
// bytes gone wrong do not.
bool HoldsOnlyTextCharacters(std::string_view bytes);

}  // namespace file

// The whole file up to its first zero byte, a byte-order mark included; empty
// when it cannot be read whole or is larger than maxBytes, as ReadTextFile,
// and problem, when given, tells which.
std::string ReadFileToString(const base::WString& path, std::uint32_t maxBytes = file::kMostTextBytes,
                             file::ReadProblem* problem = nullptr);
