#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Base/SingletonRegistry.h"
#include "Core/Render/AlphaHitMask.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/ImageLoader.h"
#include "tests/Core/Render/PaddedPictures.h"
#include "tests/Support/LevelCopy.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/TestsFolder.h"

#if defined(__SANITIZE_ADDRESS__) || defined(LF_SANITIZED)
#define LF_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LF_TEST_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr int kDeviceSide = 16384;

std::vector<std::uint8_t> ReadFixture(const char* name) {
  std::ifstream in(testing_support::InTestsFolder("Core/Render/Fixtures") / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<render::ImageData> Load(const std::vector<std::uint8_t>& file, const base::WString& extension) {
  base::MemoryStream stream(file.data(), static_cast<std::uint32_t>(file.size()));
  return render::ImageLoader::Instance()->CreateImageData(stream, extension, kDeviceSide);
}

// The address space the test may still take; far below what the headers claim.
constexpr rlim_t kHeadroom = rlim_t{256} << 20;

void LimitAddressSpace() {
#ifndef LF_TEST_UNDER_ASAN
  // Pages in use now, from the kernel's own count.
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + kHeadroom;
  const rlimit bounds{limit, limit};
  setrlimit(RLIMIT_AS, &bounds);
#endif
}

struct HugeCase {
  const char* name;
  std::vector<std::uint8_t> (*file)();
  const char16_t* extension;
  const char16_t* reason;
};

class HugeImageDeathTest : public ::testing::TestWithParam<HugeCase> {};

// A header that claims gigabytes is refused from the header, with a log line
// that says so, before any pixel memory is taken: a file of a few bytes, and
// one padded to as many bytes as the claimed pixels could be coded in.
TEST_P(HugeImageDeathTest, IsRefusedFromItsHeaderAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<std::uint8_t> file = GetParam().file();
  ASSERT_FALSE(file.empty());
  EXPECT_EXIT(
      {
        LimitAddressSpace();
        std::vector<base::WString> log;
        base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log));
        const bool refused = Load(file, GetParam().extension) == nullptr;
        bool said = false;
        for (const base::WString& line : log) said = said || line.find(GetParam().reason) != base::WString::npos;
        std::_Exit(refused && said ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The header of a DXT1 picture of side x side pixels, without its data.
template <std::uint32_t side>
std::vector<std::uint8_t> DdsHeader() {
  std::vector<std::uint8_t> file(128, 0);
  const auto put = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put(0, 0x20534444);  // "DDS "
  put(4, 124);
  put(12, side);
  put(16, side);
  put(80, 4);           // a FourCC
  put(84, 0x31545844);  // "DXT1"
  return file;
}

constexpr const char16_t* kBeyondTheBudget = u"more than the 16777216 a picture may have";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, HugeImageDeathTest,
    ::testing::Values(
        HugeCase{"DdsWithEveryLevelOf16384Square", [] { return ReadFixture("huge-mipmapped.dds"); }, u".dds",
                 u"more pixels than a picture may have"},
        HugeCase{"DdsOf8192Square", DdsHeader<8192>, u".dds", u"more pixels than a picture may have"},
        HugeCase{"DdsOf4096SquareWithoutItsData", DdsHeader<4096>, u".dds", u"pixel data shorter than the header says"},
        HugeCase{"TgaOf14406x24889", [] { return ReadFixture("huge.tga"); }, u".tga", u"claims 14406 x 24889 pixels"},
        HugeCase{"GifWithAComment", padded_pictures::GifWithAComment, u".gif", kBeyondTheBudget},
        HugeCase{"InterlacedPngWithAText", padded_pictures::InterlacedPngWithAText, u".png", kBeyondTheBudget},
        HugeCase{"ProgressiveJpeg", padded_pictures::ProgressiveJpeg, u".jpg", kBeyondTheBudget},
        HugeCase{"ArithmeticJpeg", padded_pictures::ArithmeticJpeg, u".jpg", kBeyondTheBudget},
        HugeCase{"Rle8Bmp", padded_pictures::Rle8Bmp, u".bmp", kBeyondTheBudget}),
    [](const ::testing::TestParamInfo<HugeCase>& info) { return std::string(info.param.name); });
// clang-format on

// Its pixels, as a texture would take them; false when the file cannot give them.
bool Decodes(const std::vector<std::uint8_t>& file, const base::WString& extension) {
  base::MemoryStream stream(file.data(), static_cast<std::uint32_t>(file.size()));
  const std::unique_ptr<render::ImageData> image =
      render::ImageLoader::Instance()->CreateImageData(stream, extension, kDeviceSide);
  if (!image) return false;
  std::vector<std::uint8_t> pixels(image->GetByteSize());
  render::AlphaHitMask mask(static_cast<std::uint32_t>(image->GetWidth() * image->GetHeight()));
  return image->Decode(testing_support::CopyRowsInto(pixels.data(), image->GetWidth() * 4), mask) == QL_OK;
}

// A PNG whose compressed rows break half-way is refused and must leave
// nothing behind, however often it is tried.
TEST(DamagedPngTest, CostsNoMemoryWhenTriedAgainAndAgain) {
  const std::vector<std::uint8_t> file = ReadFixture("damaged.png");
  ASSERT_FALSE(file.empty());
  const auto tryTimes = [&](int count) {
    for (int i = 0; i < count; ++i) ASSERT_FALSE(Decodes(file, u".png"));
  };
  // The first tries set up the decoder's lasting state.
  tryTimes(10);
#ifdef LF_TEST_UNDER_ASAN
  // The sanitizer's allocator keeps freed memory aside, so its figures say
  // nothing here; its leak check at exit finds what the tries left behind.
  tryTimes(1000);
#else
  const std::size_t before = mallinfo2().uordblks;
  tryTimes(1000);
  const std::size_t after = mallinfo2().uordblks;
  // A byte per try is noise of the allocator; a leak of one pointer per row
  // would be 4 KiB per try.
  EXPECT_LT(after, before + 1000) << "grew by " << static_cast<long long>(after) - static_cast<long long>(before)
                                  << " bytes";
#endif
  SingletonRegistry::Shutdown();
}

}  // namespace
