// An Ogg stream is whole only when its pages run one after the other from
// its first byte to its last, each matching its checksum, and the last one
// closes the stream: a file cut short anywhere, even between two pages, or
// with a byte changed, is not.

#include "Core/Sound/OggPages.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/Core/Sound/SoundFixture.h"
#include "tests/Support/CaseNames.h"
#include "tools/sounds/Synth/Encode.h"

namespace {

struct Damage {
  const char* name;
  std::string (*apply)(std::string stream);
  bool whole;
};

void PrintTo(const Damage& c, std::ostream* out) { *out << c.name; }

std::string Kept(std::string stream) { return stream; }
std::string CutAt60Percent(std::string stream) { return stream.substr(0, stream.size() * 6 / 10); }
std::string LastPageGone(std::string stream) { return stream.substr(0, stream.rfind("OggS")); }
std::string AByteChangedInTheMiddle(std::string stream) {
  stream[stream.size() / 2] ^= 0x20;
  return stream;
}
std::string BytesAfterTheLastPage(std::string stream) { return stream + "ID3"; }
std::string NothingButTheCapturePattern(std::string) { return "OggS"; }
std::string Nothing(std::string) { return {}; }

class OggPagesTest : public ::testing::TestWithParam<Damage> {};

TEST_P(OggPagesTest, AStreamIsWholeOnlyToItsClosingPage) {
  const std::string stream = GetParam().apply(synth::EncodeVorbis(sound_testing::Square(1.0f), 0.0f));
  EXPECT_EQ(w4::OggPagesWhole(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()), GetParam().whole);
}

INSTANTIATE_TEST_SUITE_P(Streams, OggPagesTest,
                         ::testing::Values(Damage{"Kept", Kept, true}, Damage{"CutAt60Percent", CutAt60Percent, false},
                                           Damage{"LastPageGone", LastPageGone, false},
                                           Damage{"AByteChangedInTheMiddle", AByteChangedInTheMiddle, false},
                                           Damage{"BytesAfterTheLastPage", BytesAfterTheLastPage, false},
                                           Damage{"NothingButTheCapturePattern", NothingButTheCapturePattern, false},
                                           Damage{"Nothing", Nothing, false}),
                         testing_support::RowName());

}  // namespace
