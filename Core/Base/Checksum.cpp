/*
 * Computes a 64-bit checksum by streaming bytes through four 64-bit lanes, 32 bytes at a time. A
 * tail shorter than 32 bytes waits in the pending buffer until later bytes complete it. Value
 * folds the lanes, the total length and the pending tail into one result without changing any
 * state, so it may be called between Add calls. The two Checksum32 overloads wrap this for one
 * block in memory, or for bytes read from a stream in pieces of at most 256 KiB.
 */
#include "Core/Base/Checksum.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "Core/Base/Stream.h"

namespace base {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ull;

// Little-endian whatever the machine's order, as the files are.
std::uint64_t Load64(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  // Builds from the last byte down, so bytes 01 02 … 08 give 0x0807060504030201 on any machine.
  for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

std::uint64_t Load32(const std::uint8_t* bytes) {
  return std::uint64_t{bytes[0]} | std::uint64_t{bytes[1]} << 8 | std::uint64_t{bytes[2]} << 16 |
         std::uint64_t{bytes[3]} << 24;
}

// One lane step: the input is weighted into the lane, which is then rotated and multiplied.
std::uint64_t Round(std::uint64_t lane, std::uint64_t input) {
  lane += input * kPrime2;
  return std::rotl(lane, 31) * kPrime1;
}

// Used only by Value, to fold each finished lane into the hash.
std::uint64_t Merge(std::uint64_t hash, std::uint64_t lane) {
  hash ^= Round(0, lane);
  return hash * kPrime1 + kPrime4;
}

}  // namespace

// Each lane takes its own 8 bytes of the stripe: lane 0 takes bytes 0–7, and lane 3 takes bytes
// 24–31.
void Checksum::AddStripe(const std::uint8_t* stripe) {
  for (std::size_t lane = 0; lane < lanes_.size(); ++lane)
    lanes_[lane] = Round(lanes_[lane], Load64(stripe + 8 * lane));
}

void Checksum::Add(const void* bytes, std::size_t count) {
  const auto* in = static_cast<const std::uint8_t*>(bytes);
  total_ += count;
  if (pendingCount_ > 0) {
    // The pending stripe is topped up first. With 20 pending bytes and 5 new ones, 25 are pending
    // and the call returns. With 30 new ones, 12 complete the stripe and the other 18 continue
    // below.
    const std::size_t taken = std::min(count, kStripe - pendingCount_);
    std::memcpy(pending_.data() + pendingCount_, in, taken);
    pendingCount_ += taken;
    in += taken;
    count -= taken;
    if (pendingCount_ < kStripe) return;
    AddStripe(pending_.data());
    pendingCount_ = 0;
  }
  // Whole stripes are summed straight from the caller's memory, without a copy.
  for (; count >= kStripe; in += kStripe, count -= kStripe) AddStripe(in);
  // Fewer than 32 bytes remain here, and pendingCount_ is 0 at this point, so they start the
  // buffer.
  std::memcpy(pending_.data(), in, count);
  pendingCount_ = count;
}

std::uint64_t Checksum::Value() const {
  std::uint64_t hash = kPrime5;
  // Below 32 bytes in all, the lanes were never used and every byte is still pending.
  if (total_ >= kStripe) {
    hash = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18);
    for (const std::uint64_t lane : lanes_) hash = Merge(hash, lane);
  }
  hash += total_;
  const std::uint8_t* rest = pending_.data();
  std::size_t left = pendingCount_;
  // The tail is taken as 8-byte words, then at most one 4-byte word, then single bytes. For
  // example, 13 pending bytes go 8, then 4, then 1.
  for (; left >= 8; rest += 8, left -= 8) hash = std::rotl(hash ^ Round(0, Load64(rest)), 27) * kPrime1 + kPrime4;
  if (left >= 4) {
    hash = std::rotl(hash ^ Load32(rest) * kPrime1, 23) * kPrime2 + kPrime3;
    rest += 4;
    left -= 4;
  }
  for (; left > 0; ++rest, --left) hash = std::rotl(hash ^ *rest * kPrime5, 11) * kPrime1;
  // These final shifts and multiplies spread every input bit over the whole result.
  hash ^= hash >> 33;
  hash *= kPrime2;
  hash ^= hash >> 29;
  hash *= kPrime3;
  return hash ^ hash >> 32;
}

std::uint32_t Checksum32(const void* bytes, std::size_t count) {
  Checksum checksum;
  checksum.Add(bytes, count);
  return checksum.Value32();
}

std::optional<std::uint32_t> Checksum32(Stream& stream, std::uint32_t count) {
  // Large enough that a read costs little beside the bytes it brings, small
  // enough to stay in the processor's cache while it is summed.
  constexpr std::uint32_t kPieceBytes = 256u << 10;
  // Sized to the smaller of count and one piece, so a short read allocates little. A count of 0
  // gives an empty buffer and the checksum of no bytes.
  std::vector<std::uint8_t> piece(std::min(count, kPieceBytes));
  Checksum checksum;
  while (count > 0) {
    const std::uint32_t wanted = std::min(count, kPieceBytes);
    // A short read ends the sum with no value.
    if (stream.Read(piece.data(), wanted) != wanted) return std::nullopt;
    checksum.Add(piece.data(), wanted);
    count -= wanted;
  }
  return checksum.Value32();
}

}  // namespace base
