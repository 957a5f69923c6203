/*
 * Reads a borrowed byte range by copying out of it at a moving position.
 */
#include "Core/Base/ByteViewStream.h"

#include <algorithm>
#include <cstring>

namespace base {

ByteViewStream::ByteViewStream(const void* data, std::uint32_t size)
    : data_(static_cast<const unsigned char*>(data)), size_(data ? size : 0) {}

bool ByteViewStream::IsEnd() { return position_ == size_; }

std::uint32_t ByteViewStream::GetSize() { return size_; }

std::uint32_t ByteViewStream::Read(void* buffer, std::uint32_t count) {
  // E.g. size 10, position 8, count 5 copies 2 bytes.
  count = std::min(count, size_ - position_);
  if (count == 0) return 0;
  std::memcpy(buffer, data_ + position_, count);
  position_ += count;
  return count;
}

std::uint32_t ByteViewStream::Write(const void*, std::uint32_t) { return 0; }

std::uint32_t ByteViewStream::Seek(std::int32_t offset, std::int32_t origin) {
  position_ = ClampedSeek(position_, size_, offset, origin);
  return position_;
}

}  // namespace base
