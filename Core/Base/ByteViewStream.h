#pragma once

#include <cstdint>

#include "Core/Base/Stream.h"

namespace base {

// Reads bytes that someone else owns, where they lie, without a copy: the
// bytes must outlive the stream and stay unchanged while it reads. Writes
// are refused.
class ByteViewStream : public Stream {
 public:
  ByteViewStream(const void* data, std::uint32_t size);

  bool IsEnd() override;
  std::uint32_t GetSize() override;
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  std::uint32_t Write(const void* buffer, std::uint32_t count) override;
  std::uint32_t Seek(std::int32_t offset, std::int32_t origin) override;

 private:
  const unsigned char* data_;
  std::uint32_t size_;
  std::uint32_t position_ = 0;
};

}  // namespace base
