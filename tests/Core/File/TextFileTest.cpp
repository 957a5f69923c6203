/*
 * Tests that text files are read only up to a byte limit, and that the reader reports why a file
 * could not be read. SetUp clears every mount and routes the main log into log_, so paths resolve
 * on the disk under root_ and each message can be checked; TearDown shuts the singleton registry
 * down. Each test plants a file, calls ReadTextFile or ReadFileToString, and compares the text,
 * the BOM flag, the ReadProblem and the log. Sparse files let sizes of gigabytes be tried without
 * the disk space or the time to read them.
 */
#include "Core/File/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/BuildPack.h"
#include "Core/File/FileManager.h"
#include "tests/Support/DataRoot.h"
#include "tests/Support/RecordingLogOutput.h"

namespace {

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With no mounts, paths go to the disk under the data root; the last test mounts a pack
    // itself.
    file::FileManager::Instance()->mounts.clear();
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
    // Cleared after the output is added, so only lines from the test body are kept.
    log_.clear();
  }
  void TearDown() override { SingletonRegistry::Shutdown(); }

  // The file holds text followed by zeros up to size bytes, which take no
  // room on the disk.
  void WriteSparse(const std::string& name, const std::string& text, std::uintmax_t size) {
    root_.WriteFile(name, text);
    // resize_file pads with zeros after the text, so the file reaches size bytes while only the
    // text is written.
    std::filesystem::resize_file(root_.Path() / name, size);
  }

  bool Logged(const std::u16string& text) const {
    // A substring match lets a test check the start of a message without the sizes that follow it.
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
  // The expected messages give this limit as 16777216 bytes, so the cases sit at it, one byte past
  // it, and far beyond.
  constexpr std::uint32_t kLimit = file::kMostSheetBytes;
  // Cut to 32 bits, 1<<32 becomes 0, which would pass the limit, and 5<<30 becomes 1073741824; the
  // messages expect the full sizes.
  const LimitCase cases[] = {
      {"exactly the limit", kLimit, u""},
      {"a byte over", kLimit + 1, u"Text file 'kp/upgrades.xml' is too large: 16777217 bytes, at most 16777216"},
      {"4 GiB, which a 32-bit size cannot state", std::uintmax_t{1} << 32,
       u"Text file 'kp/upgrades.xml' is too large: 4294967296 bytes, at most 16777216"},
      {"beyond what a 32-bit size states", std::uintmax_t{5} << 30,
       u"Text file 'kp/upgrades.xml' is too large: 5368709120 bytes, at most 16777216"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    // The first three bytes are the UTF-8 byte order mark.
    WriteSparse("kp/upgrades.xml", "\xEF\xBB\xBF<upgrades/>", c.size);
    bool bom = false;
    // ReadTextFile strips the mark and reports it through bom, while ReadFileToString keeps it in
    // the raw bytes.
    const std::string text = file::ReadTextFile(u"kp/upgrades.xml", kLimit, &bom);
    const std::string raw = ReadFileToString(u"kp/upgrades.xml", kLimit);
    if (c.logged.empty()) {
      EXPECT_EQ(text, "<upgrades/>");
      EXPECT_TRUE(bom);
      EXPECT_EQ(raw, "\xEF\xBB\xBF<upgrades/>");
      EXPECT_TRUE(log_.empty());
    } else {
      // A refused file yields empty text from both readers, and bom stays false.
      EXPECT_EQ(text, "");
      EXPECT_FALSE(bom);
      EXPECT_EQ(raw, "");
      EXPECT_TRUE(Logged(c.logged));
    }
  }
}

TEST_F(TextFileTest, WithoutALimitOfItsKindAFileIsHeldToThatOfAnyText) {
  // No limit is passed, so the default kMostTextBytes applies, and one byte more is refused.
  WriteSparse("kp/tutorial.xml", "<tutorial/>", file::kMostTextBytes + 1);
  EXPECT_EQ(file::ReadTextFile(u"kp/tutorial.xml"), "");
  EXPECT_EQ(ReadFileToString(u"kp/tutorial.xml"), "");
  EXPECT_TRUE(Logged(u"Text file 'kp/tutorial.xml' is too large"));

  log_.clear();
  // A missing file also gives empty text, but nothing is logged.
  EXPECT_EQ(file::ReadTextFile(u"kp/missing.xml"), "");
  EXPECT_TRUE(log_.empty()) << "a missing file is for the caller to tell";
}

struct ProblemCase {
  const char* name;
  std::function<void(const std::filesystem::path& path)> plant;
  file::ReadProblem problem;
};

// A caller told only that the text is empty said "missing or empty" of a
// file too large to read, and "not found" of a pipe.
TEST_F(TextFileTest, TheReaderSaysWhatKeptAFileFromBeingRead) {
  namespace fs = std::filesystem;
  // Each case plants something at its own path named after the case; only the empty file reads
  // without a problem, which tells it apart from a missing one.
  const ProblemCase cases[] = {
      {"missing", [](const fs::path&) {}, file::ReadProblem::kMissing},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); },
       file::ReadProblem::kMissing},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, file::ReadProblem::kNotAFile},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, file::ReadProblem::kNotAFile},
      {"too large",
       [](const fs::path& p) {
         std::ofstream{p} << "<map/>";
         fs::resize_file(p, file::kMostTextBytes + 1);
       },
       file::ReadProblem::kTooLarge},
      {"empty", [](const fs::path& p) { std::ofstream{p}; }, file::ReadProblem::kNone},
  };
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = root_.Path() / "kp" / c.name;
    fs::create_directories(path.parent_path());
    c.plant(path);
    // kUnreadable is what no case expects, so each passing case shows the reader wrote problem.
    file::ReadProblem problem = file::ReadProblem::kUnreadable;
    // The case name, spaces included, becomes the file name under kp.
    EXPECT_EQ(ReadFileToString(u"kp/" + base::ToWide(c.name, base::kEncodingUtf8), file::kMostTextBytes, &problem), "");
    EXPECT_EQ(problem, c.problem);
  }
}

TEST_F(TextFileTest, AFileMissingFromAMountedPackIsMissing) {
  const base::WString pack = root_.Wide("data.dat");
  root_.WriteFile("packed/b.xml", "<map/>");
  // The pack holds only b.xml, so a.xml is absent from it.
  ASSERT_EQ(BuildPack(root_.Wide("packed"), pack), QL_OK);
  // A folder named a.xml on the disk would read as kNotAFile if the disk were consulted.
  std::filesystem::create_directories(root_.Path() / "kp/a.xml");
  // Mounting kp/ on the pack makes kp/a.xml a lookup in the pack.
  file::FileManager::Instance()->mounts[u"kp/"] = pack;
  // Starts at kNone, so kMissing can only come from the reader.
  file::ReadProblem problem = file::ReadProblem::kNone;
  EXPECT_EQ(ReadFileToString(u"kp/a.xml", file::kMostTextBytes, &problem), "");
  EXPECT_EQ(problem, file::ReadProblem::kMissing) << "a folder on the disk beside the pack is not what is read";
}

}  // namespace
