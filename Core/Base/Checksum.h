#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace base {

class Stream;

// A 64-bit hash of bytes (the xxHash64 algorithm, seed 0), fed in pieces of
// any size: the same bytes give the same value however they are cut. It
// tells damage, not tampering, and costs a fraction of reading the bytes.
class Checksum {
 public:
  void Add(const void* bytes, std::size_t count);
  std::uint64_t Value() const;
  // The low half, where a file format keeps 32 bits.
  std::uint32_t Value32() const { return static_cast<std::uint32_t>(Value()); }

 private:
  static constexpr std::size_t kStripe = 32;

  void AddStripe(const std::uint8_t* stripe);

  std::array<std::uint64_t, 4> lanes_ = {0x9E3779B185EBCA87ull + 0xC2B2AE3D27D4EB4Full, 0xC2B2AE3D27D4EB4Full, 0,
                                         0 - 0x9E3779B185EBCA87ull};
  std::array<std::uint8_t, kStripe> pending_{};
  std::size_t pendingCount_ = 0;
  std::uint64_t total_ = 0;
};

// The checksum of one block of bytes.
std::uint32_t Checksum32(const void* bytes, std::size_t count);
// The checksum of the next count bytes of the stream; nullopt when fewer
// could be read.
std::optional<std::uint32_t> Checksum32(Stream& stream, std::uint32_t count);

}  // namespace base
