#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "Core/Base/Result.h"
#include "Core/Base/WString.h"

namespace base {
class Stream;
}

namespace file {

inline constexpr std::string_view kPackTag = "qlpack";

struct PackEntry {
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
  std::uint8_t flags = 0;
  // Of the file's bytes (base::Checksum32): a file whose bytes no longer
  // give it is damaged.
  std::uint32_t checksum = 0;
};

// The directory at the start of a pack file: names in code-unit order with
// where their bytes lie and their checksums, then the checksum of the
// directory itself. A pack is untrusted input: every length is checked
// against the bytes that are really there, and a directory whose checksum
// fails is damaged.
class PackDirectory {
 public:
  // Reads from the stream's position; on a failure the entries read before it
  // stay, but for a directory that fails its checksum, of which none does.
  // Logs what was wrong.
  QLResultEnum Read(base::Stream& stream);
  QLResultEnum Write(base::Stream& stream) const;
  // The bytes Write produces, its checksum included; the first file starts
  // there.
  std::uint64_t GetByteSize() const;

  std::map<base::WString, PackEntry> entries;
};

}  // namespace file
