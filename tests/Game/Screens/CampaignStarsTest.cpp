// The stars the episode select shows against the campaign's whole: each
// level counts once, its best ordinary mode and its hardcore night apart,
// so the tally never passes what the campaign holds.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "Game/Screens/CampaignStars.h"
#include "tests/Game/ProfileFixture.h"
#include "tests/Support/CaseNames.h"

namespace {

using profile_test::kEasy;
using profile_test::kHard;
using profile_test::kHardcore;
using profile_test::kNormal;

// One result to write into the profile, given in the order storeLevelResult takes its first four
// arguments.
struct StoredStars {
  int episode;
  int level;
  int mode;
  int stars;
};

// One tally to check. The episodes map gives each episode index its count of ordinary levels and
// of hardcore levels. The default two episodes of 5 and 2 give possible = 2 × (5 + 2) × 3 = 42.
struct TallyCase {
  const char* name;
  std::vector<StoredStars> results;
  int earned;
  int possible;
  // The setup sheet's episodes: normal and hardcore levels.
  std::map<int, std::pair<int, int>> episodes{{0, {5, 2}}, {1, {5, 2}}};
};

void PrintTo(const TallyCase& c, std::ostream* out) { *out << c.name; }

// Builds results for both episodes: the three ordinary modes for each of 5 levels, plus 2 hardcore
// levels, 34 results to match the default sheet. At 3 stars each they store 102 stars, yet the
// expected tally stays 42.
std::vector<StoredStars> EveryLevelInEveryMode(int stars) {
  std::vector<StoredStars> results;
  for (int episode = 0; episode < 2; ++episode) {
    for (int level = 0; level < 5; ++level)
      for (int mode : {kEasy, kNormal, kHard}) results.push_back({episode, level, mode, stars});
    for (int level = 0; level < 2; ++level) results.push_back({episode, level, kHardcore, stars});
  }
  return results;
}

class CampaignStarsTest : public profile_test::ProfileTest, public ::testing::WithParamInterface<TallyCase> {};

// The case's sheet replaces the fixture owner's before counting, so each case sets the campaign it
// is counted against.
TEST_P(CampaignStarsTest, CountsEachLevelOnceAgainstThreeStarsPerLevel) {
  const TallyCase& c = GetParam();
  owner_.episodes = c.episodes;
  for (const StoredStars& r : c.results) Profile().storeLevelResult(r.episode, r.level, r.mode, {.stars = r.stars});
  const CampaignStars stars = CountCampaignStars(Profile(), owner_);
  EXPECT_EQ(stars.earned, c.earned);
  EXPECT_EQ(stars.possible, c.possible);
}

// Traced: AHardcoreNightCountsApart earns 2 for level 0's normal result, then 1 and 3 for two
// hardcore levels, 6 in all. In the gap case only episode 0 counts, 3 of 21, because episode 2
// follows a missing episode 1. An episode with no ordinary levels adds nothing, not even its 2
// hardcore levels, so possible is episode 1's 21.
INSTANTIATE_TEST_SUITE_P(
    Tallies, CampaignStarsTest,
    ::testing::Values(
        TallyCase{"NothingPlayed", {}, 0, 42},
        TallyCase{"ALevelCountsItsBestOrdinaryMode", {{0, 0, kEasy, 1}, {0, 0, kNormal, 3}, {0, 0, kHard, 2}}, 3, 42},
        TallyCase{"AHardcoreNightCountsApart", {{0, 0, kNormal, 2}, {0, 0, kHardcore, 1}, {1, 1, kHardcore, 3}}, 6,
                  42},
        TallyCase{"EveryStarOfEveryModeIsTheWholeAndNoMore", EveryLevelInEveryMode(3), 42, 42},
        TallyCase{"ADamagedProfileCountsThreeStarsALevelAtMost", {{0, 2, kNormal, 9}}, 3, 42},
        TallyCase{"LevelsAndEpisodesBeyondTheSheetCountNothing",
                  {{0, 5, kNormal, 3}, {0, 2, kHardcore, 3}, {2, 0, kNormal, 3}},
                  0,
                  42},
        TallyCase{"EpisodesAfterAGapInTheSheetCountNothing",
                  {{0, 0, kNormal, 3}, {2, 0, kNormal, 3}},
                  3,
                  21,
                  {{0, {5, 2}}, {2, {5, 2}}}},
        TallyCase{"AnEpisodeWithoutLevelsCountsNothing", {{0, 0, kHardcore, 3}}, 0, 21, {{0, {0, 2}}, {1, {5, 2}}}},
        TallyCase{"NoEpisodesNothingToCount", {{0, 0, kNormal, 3}}, 0, 0, {}}),
    testing_support::RowName());

}  // namespace
