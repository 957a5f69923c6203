/*
 * Tests how LevelFile loads a level XML under a temporary data root: whether it loads, whether a
 * map exists, the error text, the budget and the level image path. LevelFileTest writes given
 * contents, or nothing. UnreadLevelTest plants a file the reader cannot take, such as an oversized
 * sparse file, a folder or a named pipe, and expects the exact error that says why.
 */
#include "Game/Data/LevelFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "Core/Base/SingletonRegistry.h"
#include "Core/File/TextFile.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/DataRoot.h"

namespace {

struct LevelFileCase {
  const char* name;
  const char* contents;  // null: no file
  bool loads;
  const char16_t* error;  // a part of the error text
  int budget;
  std::optional<std::string> levelImage;
};

void PrintTo(const LevelFileCase& c, std::ostream* out) { *out << c.name; }

class LevelFileTest : public ::testing::TestWithParam<LevelFileCase> {
 protected:
  ~LevelFileTest() override { SingletonRegistry::Shutdown(); }
  testing_support::DataRoot root_;
};

TEST_P(LevelFileTest, ABrokenFileIsReportedAndStartsWithNoMoney) {
  const LevelFileCase& c = GetParam();
  if (c.contents) root_.WriteFile("kp/levels_normal/level_01_01.xml", c.contents);
  LevelFile level;
  EXPECT_EQ(level.load(u"kp/levels_normal/level_01_01.xml"), c.loads);
  EXPECT_EQ(level.map() != nullptr, c.loads);
  // An empty fragment is found in any text, so for the cases that load, this check holds whatever
  // the error says.
  EXPECT_NE(level.error().find(c.error), base::WString::npos);
  EXPECT_EQ(level.budget(), c.budget);
  EXPECT_EQ(level.levelImageText(), c.levelImage);
}

// A file that fails to load leaves a budget of 0 and no image text. A budget reads its leading
// number, so " 150 coins" gives 150 and "lots" gives 0, and an empty li gives no image text.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileTest,
    ::testing::Values(
        LevelFileCase{"Missing", nullptr, false, u"' is missing", 0, std::nullopt},
        LevelFileCase{"Empty", "", false, u"' holds no text", 0, std::nullopt},
        LevelFileCase{"CutShort", "<map><budget>200</budget><li>kp/data/maps/e1_l1/b.png</li>", false,
                      u"not well-formed", 0, std::nullopt},
        LevelFileCase{"OtherRoot", "<level><budget>200</budget></level>", false, u"no map element", 0, std::nullopt},
        LevelFileCase{"Whole", "<map><budget>200</budget><li>kp/data/maps/e1_l1/b.png</li></map>", true, u"", 200,
                      "kp/data/maps/e1_l1/b.png"},
        LevelFileCase{"BudgetWithTrailingText", "<map><budget> 150 coins</budget></map>", true, u"", 150, std::nullopt},
        LevelFileCase{"BudgetNotANumber", "<map><budget>lots</budget><li/></map>", true, u"", 0, std::nullopt},
        LevelFileCase{"NoBudget", "<map/>", true, u"", 0, std::nullopt}),
    testing_support::RowName());

struct UnreadLevel {
  const char* name;
  std::function<void(const std::filesystem::path& path)> plant;
  const char16_t* error;
};

void PrintTo(const UnreadLevel& c, std::ostream* out) { *out << c.name; }

// Laid out like LevelFileTest, but takes a function that plants the file instead of its contents.
class UnreadLevelTest : public ::testing::TestWithParam<UnreadLevel> {
 protected:
  ~UnreadLevelTest() override { SingletonRegistry::Shutdown(); }
  testing_support::DataRoot root_;
};

// Each was "missing or empty" to the player's log, though the reader knew
// better.
TEST_P(UnreadLevelTest, TheLevelSaysWhatKeptItsFileFromBeingRead) {
  const std::filesystem::path path = root_.Path() / "kp/levels_normal/level_01_01.xml";
  std::filesystem::create_directories(path.parent_path());
  GetParam().plant(path);
  LevelFile level;
  EXPECT_FALSE(level.load(u"kp/levels_normal/level_01_01.xml"));
  // The error is the exact sentence: the quoted path followed by the reason.
  EXPECT_EQ(level.error(), base::WString(u"The level file 'kp/levels_normal/level_01_01.xml' ") + GetParam().error);
}

// The file starts as a valid map so that only its size can be refused; resize_file extends it to
// the given size without writing that many bytes.
void Sparse(const std::filesystem::path& path, std::uintmax_t size) {
  std::ofstream{path} << "<map/>";
  std::filesystem::resize_file(path, size);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadLevelTest,
    ::testing::Values(
        UnreadLevel{"ABytePastTheLimit", [](const auto& p) { Sparse(p, file::kMostTextBytes + 1); },
                    u"is too large to read"},
        UnreadLevel{"FiveGigabytes", [](const auto& p) { Sparse(p, std::uintmax_t{5} << 30); },
                    u"is too large to read"},
        UnreadLevel{"AFolder", [](const auto& p) { std::filesystem::create_directory(p); }, u"is not a file"},
        UnreadLevel{"APipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, u"is not a file"}),
    testing_support::RowName());
// clang-format on

}  // namespace
