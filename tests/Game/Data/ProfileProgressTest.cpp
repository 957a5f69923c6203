/*
 * Tests the progress a PlayerProfile keeps per episode, level and mode: stored results, stars,
 * open levels, furthest progress, upgrades and owned spots. Results go in through storeLevelResult
 * and come out through the getters. FakeOwner supplies the map: two episodes of five normal and
 * two hardcore levels, only episode 0 unlocked, and upgrades 11 to 13. Tests change owner_.mode or
 * owner_.unlocked between calls to show which answers follow the current difficulty or unlocks
 * rather than what is stored.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/Game/Data/ProfileFixture.h"
#include "tests/Support/CaseNames.h"

namespace profile_test {
namespace {

TEST_F(ProfileTest, AStoredResultKeepsTheBestScoreAndStars) {
  Profile().storeLevelResult(0, 1, kNormal, {.kills = 150, .healthBonus = 50, .stars = 3});
  Profile().storeLevelResult(0, 1, kNormal, {.kills = 100, .combo = 6, .healthBonus = 50, .stars = 2, .gems = 0});
  // Best and latest mix: high 200 is the first result's 150 kills plus 50 health bonus, and 3
  // stars are the most so far, while kills, combo and health bonus come from the second result.
  const LevelResult kept = Profile().getLevelResult(0, 1, kNormal);
  EXPECT_EQ(kept.high, 200);
  EXPECT_EQ(kept.stars, 3);
  EXPECT_EQ(kept.kills, 100);
  EXPECT_EQ(kept.combo, 6);
  EXPECT_EQ(kept.healthBonus, 50);
  EXPECT_EQ(kept.mode, kNormal);

  // 300 kills with no bonus beats the kept 200, so it becomes the high.
  Profile().storeLevelResult(0, 1, kNormal, {.kills = 300, .stars = 1});
  EXPECT_EQ(Profile().getLevelResult(0, 1, kNormal).high, 300);
  EXPECT_EQ(Profile().getLevelResult(0, 1, kHard).stars, 0) << "each mode keeps its own result";
}

TEST_F(ProfileTest, StoredGemsGoToThePurse) {
  Profile().setGems(3);
  // The result's gems go into the purse, 3 + 4 = 7, and storing records episode 1 as the last
  // episode.
  Profile().storeLevelResult(1, 0, kEasy, {.stars = 1, .gems = 4});
  EXPECT_EQ(Profile().getGems(), 7);
  EXPECT_EQ(Profile().getLastEpisode(), 1);
}

TEST_F(ProfileTest, StarsAddUpOverModesPerEpisodeOrAll) {
  // -1 asks for all episodes. Stars of every mode add up: episode 0 has 3 easy + 2 hardcore = 5,
  // episode 2 has none, and all episodes together give 6.
  EXPECT_EQ(Profile().getStarCount(-1), 0);
  Profile().storeLevelResult(0, 0, kEasy, {.stars = 3});
  Profile().storeLevelResult(0, 0, kHardcore, {.stars = 2});
  Profile().storeLevelResult(1, 4, kNormal, {.stars = 1});
  EXPECT_EQ(Profile().getStarCount(0), 5);
  EXPECT_EQ(Profile().getStarCount(1), 1);
  EXPECT_EQ(Profile().getStarCount(2), 0);
  EXPECT_EQ(Profile().getStarCount(-1), 6);
}

// Each level in starredLevels gets one star in that episode and mode before lastOpen is asked for.
struct OpenLevelCase {
  const char* name;
  int episode;
  int mode;
  std::set<int> starredLevels;
  int lastOpen;
};

class LastOpenLevelTest : public ProfileTest, public ::testing::WithParamInterface<OpenLevelCase> {};

TEST_P(LastOpenLevelTest, IsTheFirstLevelWithoutStars) {
  const OpenLevelCase& c = GetParam();
  for (const int level : c.starredLevels) Profile().storeLevelResult(c.episode, level, c.mode, {.stars = 1});
  EXPECT_EQ(Profile().getLastOpenLevel(c.episode, c.mode), c.lastOpen);
  EXPECT_TRUE(Profile().isLevelOpen(c.episode, c.lastOpen, c.mode));
  // The level after lastOpen must be closed, so lastOpen is the edge of what is playable.
  EXPECT_FALSE(Profile().isLevelOpen(c.episode, c.lastOpen + 1, c.mode));
}

// Traces: starred {0, 2, 3} stops at the gap, level 1. The results match capping at the level
// count minus one: five starred levels give 4, two hardcore levels give 1, and episode 5, missing
// from the owner's map with count -1, gives -2.
INSTANTIATE_TEST_SUITE_P(Profile, LastOpenLevelTest,
                         ::testing::Values(OpenLevelCase{"NothingPlayed", 0, kNormal, {}, 0},
                                           OpenLevelCase{"TwoLevelsStarred", 0, kNormal, {0, 1}, 2},
                                           OpenLevelCase{"AGapStopsAtTheGap", 0, kNormal, {0, 2, 3}, 1},
                                           OpenLevelCase{"EveryLevelStarred", 0, kNormal, {0, 1, 2, 3, 4}, 4},
                                           OpenLevelCase{"StarsOfAnotherModeDoNotOpen", 0, kEasy, {}, 0},
                                           OpenLevelCase{"HardcoreHasItsOwnLevelCount", 1, kHardcore, {0, 1}, 1},
                                           OpenLevelCase{"AnEpisodeWithoutARow", 5, kNormal, {}, -2}),
                         testing_support::RowName());

TEST_F(ProfileTest, FurthestProgressIsTheLastOpenEpisodesLastStarredLevel) {
  // Nothing played gives the place 0, 0.
  EXPECT_EQ(Profile().getFurthestProgress(), (LevelPlace{0, 0})) << "nothing played";
  Profile().storeLevelResult(0, 3, kNormal, {.stars = 1});
  Profile().storeLevelResult(1, 4, kHard, {.stars = 3});
  // Episode 1 is still locked, so its hard-mode stars do not count, and episode 0's level 3 is
  // furthest.
  EXPECT_EQ(Profile().getFurthestProgress(), (LevelPlace{0, 3}));

  // Unlocking episode 1 makes it the last open episode; only its normal-mode star at level 2
  // counts, not the hard one at level 4.
  owner_.unlocked = {0, 1};
  Profile().storeLevelResult(1, 2, kNormal, {.stars = 1});
  EXPECT_EQ(Profile().getFurthestProgress(), (LevelPlace{1, 2})) << "stars of another mode do not count";

  // With no episode unlocked, the 0, 0 place comes back.
  owner_.unlocked = {};
  EXPECT_EQ(Profile().getFurthestProgress(), (LevelPlace{0, 0}));
}

TEST_F(ProfileTest, TheFirstUpgradeLookupListsEveryUpgradeUnbought) {
  // The first lookup writes a row at -1 for every one of the owner's upgrade ids and saves; the
  // rows come out in reverse order, 13, 12, 11, at that exact indentation.
  EXPECT_EQ(Profile().getUpgradeLevel(12), -1);
  const std::string saved = SavedFile();
  EXPECT_NE(saved.find("<upgrades>\n"
                       "            <upgrade id=\"13\" level=\"-1\"/>\n"
                       "            <upgrade id=\"12\" level=\"-1\"/>\n"
                       "            <upgrade id=\"11\" level=\"-1\"/>\n"),
            std::string::npos)
      << saved;
}

TEST_F(ProfileTest, AnUpgradeTheProfileNeverListedIsBoughtLikeAnyOther) {
  EXPECT_EQ(Profile().getUpgradeLevel(11), -1);
  // An id outside the owner's list reads -2 on the first ask, and after that it reads -1, the
  // unbought level.
  EXPECT_EQ(Profile().getUpgradeLevel(99), -2);
  EXPECT_EQ(Profile().getUpgradeLevel(99), -1) << "asked again, nothing is bought";
  // It is then bought and saved like a listed upgrade.
  Profile().setUpgradeLevel(99, 0);
  EXPECT_EQ(Profile().getUpgradeLevel(99), 0);
  EXPECT_NE(SavedFile().find("<upgrade id=\"99\" level=\"0\"/>"), std::string::npos);
}

TEST_F(ProfileTest, InHardcoreNoUpgradeCountsYetTheShopSeesWhatIsBought) {
  Profile().setUpgradeLevel(11, 2);
  owner_.mode = kHardcore;
  // In hardcore getUpgradeLevel reads -1 whatever was bought, while getStoredUpgradeLevel gives
  // the stored level, and -1 for the unbought 12.
  EXPECT_EQ(Profile().getUpgradeLevel(11), -1);
  EXPECT_EQ(Profile().getStoredUpgradeLevel(11), 2);
  EXPECT_EQ(Profile().getStoredUpgradeLevel(12), -1);
  owner_.mode = kEasy;
  // Back in easy the bought level shows again, so hardcore hid it without changing it.
  EXPECT_EQ(Profile().getUpgradeLevel(11), 2);
}

// A spot bought in one mode and asked about in another; owned says whether it counts.
struct SpotCase {
  const char* name;
  int boughtIn;
  int askedIn;
  bool owned;
};

class OwnedSpotTest : public ProfileTest, public ::testing::WithParamInterface<SpotCase> {};

// Spots bought in hard count in easy, normal and hard but not in hardcore, and hardcore spots
// count only in hardcore.
TEST_P(OwnedSpotTest, HardcoreKeepsItsOwnSpots) {
  const SpotCase& c = GetParam();
  owner_.mode = c.boughtIn;
  Profile().addOwnedSpot(u"spot_3", 0, 2);
  owner_.mode = c.askedIn;
  EXPECT_EQ(Profile().isSpotOwned(u"spot_3", 0, 2), c.owned);
  EXPECT_FALSE(Profile().isSpotOwned(u"spot_3", 0, 1)) << "another level";
  EXPECT_FALSE(Profile().isSpotOwned(u"spot_3", 1, 2)) << "another episode";
  // The name must match in full: a prefix of it does not.
  EXPECT_FALSE(Profile().isSpotOwned(u"spot_", 0, 2)) << "another name";
}

INSTANTIATE_TEST_SUITE_P(Profile, OwnedSpotTest,
                         ::testing::Values(SpotCase{"HardInEasy", kHard, kEasy, true},
                                           SpotCase{"HardInNormal", kHard, kNormal, true},
                                           SpotCase{"HardInHard", kHard, kHard, true},
                                           SpotCase{"HardInHardcore", kHard, kHardcore, false},
                                           SpotCase{"HardcoreInHardcore", kHardcore, kHardcore, true},
                                           SpotCase{"HardcoreInEasy", kHardcore, kEasy, false}),
                         testing_support::RowName());

TEST_F(ProfileTest, NoSpotIsOwnedBeforeTheFirstPurchase) { EXPECT_FALSE(Profile().isSpotOwned(u"spot_3", 0, 2)); }

}  // namespace
}  // namespace profile_test
