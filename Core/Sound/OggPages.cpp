#include "Core/Sound/OggPages.h"

#include <array>
#include <cstring>

namespace w4 {
namespace {

// "OggS", the version, the flags, the granule position, the serial number,
// the page's number and its checksum, then the count of its segments.
constexpr std::size_t kHeaderSize = 27;
constexpr std::size_t kChecksumAt = 22;
constexpr std::size_t kSegmentCountAt = 26;
constexpr std::uint8_t kLastPageFlag = 0x04;

// The checksum Ogg uses: CRC-32 of the polynomial 0x04C11DB7, fed from the
// high bit, starting at 0, without a final inversion.
constexpr std::array<std::uint32_t, 256> ChecksumTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t value = byte << 24;
    for (int bit = 0; bit < 8; ++bit) value = value & 0x80000000u ? (value << 1) ^ 0x04C11DB7u : value << 1;
    table[byte] = value;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kChecksumTable = ChecksumTable();

std::uint32_t Checksum(std::uint32_t sum, const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) sum = (sum << 8) ^ kChecksumTable[(sum >> 24) ^ bytes[i]];
  return sum;
}

// The page's checksum is taken with its own four bytes read as zeros.
bool ChecksumMatches(const std::uint8_t* page, std::size_t size) {
  const std::uint32_t stored = std::uint32_t{page[kChecksumAt]} | std::uint32_t{page[kChecksumAt + 1]} << 8 |
                               std::uint32_t{page[kChecksumAt + 2]} << 16 | std::uint32_t{page[kChecksumAt + 3]} << 24;
  constexpr std::uint8_t kZeros[4] = {};
  std::uint32_t sum = Checksum(0, page, kChecksumAt);
  sum = Checksum(sum, kZeros, sizeof kZeros);
  sum = Checksum(sum, page + kChecksumAt + 4, size - kChecksumAt - 4);
  return sum == stored;
}

}  // namespace

bool OggPagesWhole(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes) return false;
  std::size_t at = 0;
  bool closed = false;
  while (at < size) {
    const std::uint8_t* page = bytes + at;
    const std::size_t left = size - at;
    if (left < kHeaderSize || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) return false;
    const std::size_t segments = page[kSegmentCountAt];
    if (left < kHeaderSize + segments) return false;
    std::size_t length = kHeaderSize + segments;
    for (std::size_t i = 0; i < segments; ++i) length += page[kHeaderSize + i];
    if (length > left || !ChecksumMatches(page, length)) return false;
    closed = (page[5] & kLastPageFlag) != 0;
    at += length;
  }
  return closed;
}

}  // namespace w4
