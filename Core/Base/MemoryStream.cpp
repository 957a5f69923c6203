/*
 * A stream over an owned byte vector, with one position shared by reads and writes. Reads stop at
 * the end. Writes past the end grow the vector through Reserve to exactly the end of the write.
 */
#include "Core/Base/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace base {

MemoryStream::MemoryStream(const void* data, std::uint32_t size)
    : buffer_(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size) {}

MemoryStream::MemoryStream(std::vector<unsigned char> bytes) : buffer_(std::move(bytes)) {}

bool MemoryStream::IsEnd() { return position_ == GetSize(); }

std::uint32_t MemoryStream::GetSize() { return static_cast<std::uint32_t>(buffer_.size()); }

std::uint32_t MemoryStream::Read(void* buffer, std::uint32_t count) {
  // The subtraction cannot underflow, because Seek and Reserve keep position_ within the size.
  // With size 10, position 8 and count 5, the read takes 2 bytes.
  count = std::min(count, GetSize() - position_);
  if (count == 0) return 0;
  std::memcpy(buffer, buffer_.data() + position_, count);
  position_ += count;
  return count;
}

std::uint32_t MemoryStream::Write(const void* buffer, std::uint32_t count) {
  if (count == 0) return 0;
  // A write that would pass 4 GiB cannot be represented and is refused.
  if (count > kWholeStream - position_) return 0;
  // The vector grows only when the write runs past the end, and it keeps the existing bytes; a
  // write inside the buffer overwrites in place.
  if (GetSize() - position_ < count) Reserve(position_ + count, true);
  std::memcpy(buffer_.data() + position_, buffer, count);
  position_ += count;
  return count;
}

std::uint32_t MemoryStream::Seek(std::int32_t offset, std::int32_t origin) {
  position_ = ClampedSeek(position_, GetSize(), offset, origin);
  return position_;
}

void MemoryStream::Reserve(std::uint32_t size, bool keep) {
  // Clearing first means resize zero-fills every byte instead of keeping the old ones.
  if (!keep) buffer_.clear();
  buffer_.resize(size);
  // Shrinking pulls the position back to the new end, so Read and Write stay in range.
  position_ = std::min(position_, size);
}

}  // namespace base
