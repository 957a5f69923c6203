/*
 * Reads a whole stream into a byte vector or a string through one template. The full 64-bit size
 * is checked against the caller's limit before anything is resized. The stream is rewound first,
 * so its current position does not matter. Using GetFullSize means a file past 4 GiB is refused
 * instead of slipping through at its capped 32-bit size.
 */
#include "Core/Base/ReadWholeStream.h"

#include <string>

#include "Core/Base/LogMessage.h"
#include "Core/Base/Stream.h"
#include "Core/Base/TextConversion.h"

namespace base {

namespace {

template <class Bytes>
bool ReadInto(Stream& stream, std::uint32_t maxBytes, const WString& what, Bytes& bytes) {
  bytes.clear();
  const std::uint64_t fullSize = stream.GetFullSize();
  if (fullSize > maxBytes) {
    QL_LOG(u"%s is too large: %s bytes, at most %u\n")
        .AddArg(what)
        .AddArg(ToWide(std::to_string(fullSize), kEncodingUtf8))
        .AddArg(maxBytes);
    return false;
  }
  const auto size = static_cast<std::uint32_t>(fullSize);
  bytes.resize(size);
  stream.Seek(0, kSeekBegin);
  // An empty stream skips Read, because a zero-byte read returns 0, which would look like a
  // failure.
  if (size != 0 && stream.Read(bytes.data(), size) != size) {
    QL_LOG(u"%s cannot be read whole\n").AddArg(what);
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace

bool ReadWholeStream(Stream& stream, std::uint32_t maxBytes, const WString& what, Bytes& bytes) {
  return ReadInto(stream, maxBytes, what, bytes);
}

bool ReadWholeStream(Stream& stream, std::uint32_t maxBytes, const WString& what, std::string& bytes) {
  return ReadInto(stream, maxBytes, what, bytes);
}

}  // namespace base
