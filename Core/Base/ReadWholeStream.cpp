#include "Core/Base/ReadWholeStream.h"

#include "Core/Base/LogMessage.h"
#include "Core/Base/Stream.h"

namespace base {

namespace {

template <class Bytes>
bool ReadInto(Stream& stream, std::uint32_t maxBytes, const WString& what, Bytes& bytes) {
  bytes.clear();
  const std::uint32_t size = stream.GetSize();
  if (size > maxBytes) {
    // A stream's size stops at the largest it can state; a file beyond it
    // is larger still.
    const char16_t* format = size == Stream::kWholeStream ? u"%s is too large: %u bytes or more, at most %u\n"
                                                          : u"%s is too large: %u bytes, at most %u\n";
    QL_LOG(format).AddArg(what).AddArg(size).AddArg(maxBytes);
    return false;
  }
  bytes.resize(size);
  stream.Seek(0, kSeekBegin);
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
