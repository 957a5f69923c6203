#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// An image file's bytes. Reads that fall outside them give 0, so that a
// short file reads as a header that claims nothing; readers of pixel data
// ask Has first.
class ImageBytes {
 public:
  ImageBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}

  bool Has(std::size_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }
  bool Matches(std::size_t offset, const char* text) const {
    const std::size_t count = std::strlen(text);
    return Has(offset, count) && std::memcmp(data_ + offset, text, count) == 0;
  }
  std::uint32_t U8(std::size_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
  std::uint32_t U16Le(std::size_t offset) const { return U8(offset) | U8(offset + 1) << 8; }
  std::uint32_t U32Le(std::size_t offset) const { return U16Le(offset) | U16Le(offset + 2) << 16; }
  std::uint32_t U16Be(std::size_t offset) const { return U8(offset) << 8 | U8(offset + 1); }
  std::uint32_t U32Be(std::size_t offset) const { return U16Be(offset) << 16 | U16Be(offset + 2); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace platform
