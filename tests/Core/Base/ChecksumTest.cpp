#include "Core/Base/Checksum.h"

#include <gtest/gtest.h>

#include <string>

#include "Core/Base/MemoryStream.h"

namespace {

std::uint64_t Whole(const std::string& bytes) {
  base::Checksum checksum;
  checksum.Add(bytes.data(), bytes.size());
  return checksum.Value();
}

// The algorithm's published values: another tool's sums can be compared.
TEST(ChecksumTest, GivesTheAlgorithmsKnownValues) {
  EXPECT_EQ(Whole(""), 0xEF46DB3751D8E999ull);
  EXPECT_EQ(Whole("abc"), 0x44BC2CF5AD770999ull);
}

// Whatever pieces the bytes come in, on each side of the 32-byte stripes
// and of the 8- and 4-byte tails; and a single bit changed anywhere changes
// the value.
TEST(ChecksumTest, AnyCutOfTheBytesGivesOneValueAndEveryChangedBitAnother) {
  std::string bytes(101, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  for (std::size_t length : {0u, 3u, 4u, 7u, 8u, 31u, 32u, 33u, 64u, 101u}) {
    const std::string part = bytes.substr(0, length);
    const std::uint64_t whole = Whole(part);
    for (std::size_t piece = 1; piece <= 40; ++piece) {
      base::Checksum cut;
      for (std::size_t at = 0; at < part.size(); at += piece)
        cut.Add(part.data() + at, std::min(piece, part.size() - at));
      EXPECT_EQ(cut.Value(), whole) << length << " bytes in pieces of " << piece;
    }
    for (std::size_t bit = 0; bit < 8 * length; ++bit) {
      std::string changed = part;
      changed[bit / 8] = static_cast<char>(changed[bit / 8] ^ (1 << (bit % 8)));
      EXPECT_NE(Whole(changed), whole) << length << " bytes, bit " << bit;
    }
  }
}

TEST(ChecksumTest, AStreamGivesTheSumOfItsNextBytesOrNoneWhenTheyRunOut) {
  const std::string bytes = "a stream of a few bytes";
  base::MemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  stream.Seek(2, base::kSeekBegin);
  EXPECT_EQ(base::Checksum32(stream, 6), base::Checksum32(bytes.data() + 2, 6));
  EXPECT_EQ(base::Checksum32(stream, 100), std::nullopt);
}

}  // namespace
