/*
 * Tests KpSetupTable, which reads kp/setup_sheet.csv from a test data root. The fixture writes the
 * sheet and loads a fresh table, and RowsOf reads it back as normal level count, hardcore level
 * count and stars for episodes -1 to 4. Parameter cases decide which lines count as rows; the
 * fixed tests cover the level total, a missing sheet, loading twice and unlocking.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/Base/SingletonRegistry.h"
#include "Game/Data/KpSetupTable.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/DataRoot.h"

namespace {

// The rows of episodes -1 to 4 as "episode=normal,hardcore,stars", the rows
// the table does not have left out.
std::string RowsOf(const KpSetupTable& table) {
  std::string rows;
  for (int episode = -1; episode <= 4; ++episode) {
    // A level count of -1 marks an episode with no row.
    if (table.getLevelCount(episode) == -1) continue;
    if (!rows.empty()) rows += ' ';
    rows += std::to_string(episode) + '=' + std::to_string(table.getLevelCount(episode)) + ',' +
            std::to_string(table.getHardcoreLevelCount(episode)) + ',' +
            std::to_string(table.getStarsToUnlock(episode));
  }
  return rows;
}

class SetupTableTest : public ::testing::Test {
 protected:
  void TearDown() override { SingletonRegistry::Shutdown(); }

  KpSetupTable Load(const std::string& sheet) {
    // load takes no path: it reads this fixed file name under the DataRoot, so the sheet must be
    // written first.
    root_.WriteFile("kp/setup_sheet.csv", sheet);
    KpSetupTable table;
    table.load();
    return table;
  }

  testing_support::DataRoot root_;
};

struct SheetCase {
  const char* name;
  const char* sheet;
  const char* rows;
};

class SetupSheetTest : public SetupTableTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SetupSheetTest, KeepsTheLinesOfFiveCells) { EXPECT_EQ(RowsOf(Load(GetParam().sheet)), GetParam().rows); }

// Only lines of exactly five cells count. A header of five text cells is read as episode 0 with
// zero counts until a later episode 0 line replaces it. A negative hardcore count or 2000000000
// normal levels drops the line, while 1000 is kept.
INSTANTIATE_TEST_SUITE_P(
    SetupTable, SetupSheetTest,
    ::testing::Values(
        SheetCase{"SpacesAroundTheSeparators", "1 ; 12 ; 3 ; 40 ; 0", "1=12,3,40"},
        SheetCase{"FourOrSixCellsAreSkipped", "0;5;2;0\n1;5;2;9;0;0\n2;4;1;3;0", "2=4,1,3"},
        SheetCase{"ACommentIsNoEpisode", "# episode, normal levels, hardcore levels, stars to open, unused\n0;5;2;0;0",
                  "0=5,2,0"},
        SheetCase{"AHeaderOfFiveTextCellsIsEpisodeZero", "episode;normal;hardcore;stars;unused", "0=0,0,0"},
        SheetCase{"ALaterLineReplacesTheHeader", "episode;normal;hardcore;stars;unused\n0;5;2;0;0", "0=5,2,0"},
        SheetCase{"EpisodeMinusOneIsNotStored", "-1;5;2;0;0", ""},
        SheetCase{"CrlfLineEnds", "0;5;2;0;0\r\n1;6;3;9;0\r\n", "0=5,2,0 1=6,3,9"},
        SheetCase{"TabsAroundCellsAndBlankLines", "\n\t0\t;5;2;0;0\n\n", "0=5,2,0"},
        SheetCase{"LevelCountsNoCampaignHasAreSkipped", "0;5;-2;0;0\n1;2000000000;2;0;0\n2;1000;0;0;0", "2=1000,0,0"},
        SheetCase{"AnEmptySheet", "", ""}),
    testing_support::RowName());

TEST_F(SetupTableTest, TheTotalStopsAtTheFirstMissingEpisode) {
  // The total adds normal and hardcore levels of episodes 0 and 1, 5 + 2 + 4 + 0 = 11, and stops
  // at the missing episode 2, so episode 3 adds nothing.
  const KpSetupTable table = Load("0;5;2;0;0\n1;4;0;9;0\n3;7;7;20;0\n");
  EXPECT_EQ(table.getEpisodeCount(), 3);
  EXPECT_EQ(table.getTotalLevelCount(), 11);
  // Episode 0, with no normal levels, adds nothing, not even its 2 hardcore levels, yet the sum
  // goes on: episode 1 gives 4 + 1 = 5.
  EXPECT_EQ(Load("0;0;2;0;0\n1;4;1;9;0\n").getTotalLevelCount(), 5) << "an episode without normal levels";
}

TEST_F(SetupTableTest, WithoutASheetNothingIsKnown) {
  KpSetupTable table;
  table.load();
  EXPECT_EQ(table.getEpisodeCount(), 0);
  EXPECT_EQ(table.getLevelCount(0), -1);
  EXPECT_EQ(table.getHardcoreLevelCount(0), -1);
  EXPECT_EQ(table.getStarsToUnlock(0), -1);
  EXPECT_EQ(table.getTotalLevelCount(), 0);
  // With no sheet, every getter answers -1, and no episode opens whatever the stars.
  EXPECT_FALSE(table.isEpisodeUnlocked(0, 100));
}

TEST_F(SetupTableTest, LoadingAgainOnlyAddsAndReplacesRows) {
  KpSetupTable table = Load("0;5;2;0;0\n1;5;2;9;0");
  // The second sheet has only episode 1, so episode 0 from the first load stays as it was.
  root_.WriteFile("kp/setup_sheet.csv", "1;6;2;9;0");
  table.load();
  EXPECT_EQ(RowsOf(table), "0=5,2,0 1=6,2,9");
}

TEST_F(SetupTableTest, AnEpisodeOpensWithItsStarsWhenItHasLevels) {
  const KpSetupTable table = Load("0;5;2;0;0\n1;5;2;9;0\n2;0;2;0;0");
  // An episode opens once the stars reach its cost, here 9, and only if it has a row and normal
  // levels.
  EXPECT_TRUE(table.isEpisodeUnlocked(0, 0));
  EXPECT_FALSE(table.isEpisodeUnlocked(1, 8));
  EXPECT_TRUE(table.isEpisodeUnlocked(1, 9));
  EXPECT_FALSE(table.isEpisodeUnlocked(2, 50)) << "no normal levels";
  EXPECT_FALSE(table.isEpisodeUnlocked(3, 50)) << "no row";
}

}  // namespace
