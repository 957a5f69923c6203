#include "Core/File/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/SingletonRegistry.h"
#include "Core/File/FileManager.h"
#include "tests/Support/DataRoot.h"
#include "tests/Support/RecordingLogOutput.h"

namespace {

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file::FileManager::Instance()->mounts.clear();
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
    log_.clear();
  }
  void TearDown() override { SingletonRegistry::Shutdown(); }

  // The file holds text followed by zeros up to size bytes, which take no
  // room on the disk.
  void WriteSparse(const std::string& name, const std::string& text, std::uintmax_t size) {
    root_.WriteFile(name, text);
    std::filesystem::resize_file(root_.Path() / name, size);
  }

  bool Logged(const std::u16string& text) const {
    return std::any_of(log_.begin(), log_.end(), [&](const auto& line) { return line.find(text) != line.npos; });
  }

  testing_support::DataRoot root_;
  std::vector<base::WString> log_;
};

// A file of many gigabytes took its size in memory and as long to read
// before its text was even looked at.
struct LimitCase {
  const char* name;
  std::uintmax_t size;
  std::u16string logged;  // empty: read, nothing logged
};

TEST_F(TextFileTest, AFileBeyondItsLimitIsRefusedUnreadWithItsNameAndTheLimit) {
  constexpr std::uint32_t kLimit = file::kMostSheetBytes;
  const LimitCase cases[] = {
      {"exactly the limit", kLimit, u""},
      {"a byte over", kLimit + 1, u"Text file 'kp/upgrades.xml' is too large: 16777217 bytes, at most 16777216"},
      {"beyond what a size states", std::uintmax_t{5} << 30,
       u"Text file 'kp/upgrades.xml' is too large: 4294967295 bytes or more, at most 16777216"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    WriteSparse("kp/upgrades.xml", "\xEF\xBB\xBF<upgrades/>", c.size);
    bool bom = false;
    const std::string text = file::ReadTextFile(u"kp/upgrades.xml", kLimit, &bom);
    const std::string raw = ReadFileToString(u"kp/upgrades.xml", kLimit);
    if (c.logged.empty()) {
      EXPECT_EQ(text, "<upgrades/>");
      EXPECT_TRUE(bom);
      EXPECT_EQ(raw, "\xEF\xBB\xBF<upgrades/>");
      EXPECT_TRUE(log_.empty());
    } else {
      EXPECT_EQ(text, "");
      EXPECT_FALSE(bom);
      EXPECT_EQ(raw, "");
      EXPECT_TRUE(Logged(c.logged));
    }
  }
}

TEST_F(TextFileTest, WithoutALimitOfItsKindAFileIsHeldToThatOfAnyText) {
  WriteSparse("kp/tutorial.xml", "<tutorial/>", file::kMostTextBytes + 1);
  EXPECT_EQ(file::ReadTextFile(u"kp/tutorial.xml"), "");
  EXPECT_EQ(ReadFileToString(u"kp/tutorial.xml"), "");
  EXPECT_TRUE(Logged(u"Text file 'kp/tutorial.xml' is too large"));

  log_.clear();
  EXPECT_EQ(file::ReadTextFile(u"kp/missing.xml"), "");
  EXPECT_TRUE(log_.empty()) << "a missing file is for the caller to tell";
}

}  // namespace
