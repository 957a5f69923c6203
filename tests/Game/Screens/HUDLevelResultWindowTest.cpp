// The end of a level as the player meets it: the map ends the level, the
// result window settles it once (stars, gems for new stars, the episode's
// bonus, the stored result) and then counts its score lines up while the
// game draws it.

#include "Game/Screens/HUDLevelResultWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/DecimalText.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpWallet.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/StraightRoadLevel.h"

namespace {

// One gloamling of strength 1 walks from the left edge to the base.
const std::string kLevel = testing_support::StraightRoadLevel(
    100, R"(<spot x="300" y="330"/>)", R"(<wave timeout="1" spawn="1"><e id="1" upgrade="1" x="0" y="0"/></wave>)");
// The first episode has five normal levels; the level stands for the last.
constexpr int kEpisode = 0;
// This is a zero-based index, so the window names the level "1 - 5" by showing episode and level
// one-based.
constexpr int kLastLevel = 4;
constexpr int kEasy = 0;
constexpr int kNormal = 1;
// Star boundaries in the cases below: 25 gives 3 stars, 12.5 (exactly half) gives 2, 12 gives 1,
// and 0 gives none.
constexpr float kFullLife = 25.0f;
// The result window's display steps.
constexpr int kGrowing = 0;
constexpr int kKillScore = 1;
constexpr int kLifeBonus = 3;
// kResting is the last phase, the one BestAfterTheCount waits for.
constexpr int kResting = 5;

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

class LevelResultTest : public testing_support::PointerScenario {
 protected:
  void SetUp() override {
    PointerScenario::SetUp();
    // The level text is loaded as episode 0, level index 4, so every settlement below is stored
    // under that slot.
    ASSERT_TRUE(level().loadLevelText(kLevel, kEpisode, kLastLevel));
  }

  KpMap& map() { return level().map(); }
  PlayerProfile& profile() { return *map().profile; }
  int gems() { return map().wallet->gems; }

  // The level ends won with that life left of 25; the window joins the HUD
  // at its next update.
  HUDLevelResultWindow& Win(float life, int killMoney = 0) {
    // Life and kill money are set before levelWon so that the settlement reads them.
    map().life = life;
    map().wallet->killMoney = killMoney;
    map().levelWon();
    return Shown();
  }
  HUDLevelResultWindow& Lose() {
    map().life = 0.0f;
    map().levelLost();
    return Shown();
  }
  HUDLevelResultWindow& Shown() {
    // One frame is needed because the result window only joins the HUD on the next update.
    level().frame();
    auto* window = dynamic_cast<HUDLevelResultWindow*>(map().hud->topWindow());
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // The level from its start, as the result window's "restart" does.
  void PlayAgain() { map().restart(); }

  // Seeds earlier progress with a one-star result for a level in the given mode of episode 0.
  void StoreStar(int levelIndex, int mode) {
    LevelResult result;
    result.stars = 1;
    profile().storeLevelResult(kEpisode, levelIndex, mode, result);
  }

  static base::WString TextOf(const HUDWindow& window, const base::WString& anchor) {
    for (const auto& [name, text] : window.texts)
      if (name == anchor) return text;
    return u"<none>";
  }
  // The best score, which the window shows once its lines have counted up;
  // the count is played in steps of half a second.
  base::WString BestAfterTheCount(const HUDLevelResultWindow& window) {
    // At most 40 steps of 0.5 s, which is 20 seconds of game time, before the loop gives up.
    constexpr float kStep = 0.5f;
    for (int step = 0; step < 40 && window.phase != kResting; ++step)
      EXPECT_EQ(static_cast<base::Task&>(game()).Update(kStep), QL_OK);
    EXPECT_EQ(window.phase, kResting);
    return TextOf(window, u"bestScore");
  }
};

struct StarsCase {
  const char* name;
  float life;
  int stars;
  int gems;
};

class LevelResultStarsTest : public LevelResultTest, public ::testing::WithParamInterface<StarsCase> {};

// The gem numbers trace as 3 for the first star and 5 for each further star: 1 star gives 3, 2
// give 8, 3 give 13.
TEST_P(LevelResultStarsTest, TheLifeLeftGivesTheStarsAndTheirGems) {
  const StarsCase& c = GetParam();
  const HUDLevelResultWindow& window = Win(c.life);
  EXPECT_EQ(profile().getLevelResult(kEpisode, kLastLevel, kNormal).stars, c.stars);
  EXPECT_EQ(gems(), c.gems);
  EXPECT_EQ(profile().getGems(), c.gems) << "the wallet keeps the gems in the profile";
  // The gems line shows what this settlement paid, not the purse; see the repeat win below, which
  // shows 0.
  EXPECT_EQ(TextOf(window, u"gems"), Text(u"gems") + u": " + DecimalText(c.gems));
  for (const auto& image : window.images) {
    for (int star = 0; star < 3; ++star)
      if (image->name == u"star" + DecimalText(star)) {
        // Star images are named star0 to star2, and only those below the earned count are visible.
        EXPECT_EQ(image->visible, star < c.stars);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Life, LevelResultStarsTest,
                         ::testing::Values(StarsCase{"Whole", 25.0f, 3, 13}, StarsCase{"Half", 12.5f, 2, 8},
                                           StarsCase{"BelowHalf", 12.0f, 1, 3}, StarsCase{"Out", 0.0f, 0, 0}),
                         testing_support::RowName());

// A life of 20 out of 25 is above half, giving 2 stars and 8 gems. The full-life replay adds only
// the third star's 5. A third win pays nothing, because the stored result already has 3 stars.
TEST_F(LevelResultTest, OnlyStarsNotEarnedBeforePayGems) {
  Win(20.0f);
  EXPECT_EQ(gems(), 8) << "two stars at first";
  PlayAgain();
  Win(kFullLife);
  EXPECT_EQ(gems(), 13) << "the third star pays 5 more";
  PlayAgain();
  const HUDLevelResultWindow& again = Win(kFullLife);
  EXPECT_EQ(gems(), 13) << "nothing new";
  EXPECT_EQ(TextOf(again, u"gems"), Text(u"gems") + u": 0");
  EXPECT_EQ(profile().getLevelResult(kEpisode, kLastLevel, kNormal).stars, 3);
}

// Levels 0 to 3 already hold a star in normal mode, so winning the last level completes the
// episode. One new star gives 3 gems, plus the bonus of 100, for 103. The event flag for episode +
// 1 records the payout. The full-life replay adds stars 2 and 3 for 5 + 5 = 113, with no second
// bonus.
TEST_F(LevelResultTest, TheLevelThatBringsTheEpisodesLastStarPaysTheBonusOnce) {
  for (int levelIndex = 0; levelIndex < kLastLevel; ++levelIndex) StoreStar(levelIndex, kNormal);
  const HUDLevelResultWindow& window = Win(12.0f);
  EXPECT_EQ(gems(), 3 + 100) << "one new star and the episode";
  EXPECT_EQ(TextOf(window, u"gems"), Text(u"gems") + u": 103");
  EXPECT_TRUE(profile().getEventFlag(kEpisode + 1));
  PlayAgain();
  Win(kFullLife);
  EXPECT_EQ(gems(), 103 + 10) << "two new stars, and no second bonus";
}

// Progress is kept per mode: the three easy stars pay 13, but the normal-mode stars on the other
// levels do not combine with them into a finished episode.
TEST_F(LevelResultTest, StarsOfAnotherModeDoNotFinishTheEpisode) {
  for (int levelIndex = 0; levelIndex < kLastLevel; ++levelIndex) StoreStar(levelIndex, kNormal);
  map().difficultyMode = kEasy;
  Win(kFullLife);
  EXPECT_EQ(gems(), 13);
  EXPECT_FALSE(profile().getEventFlag(kEpisode + 1));
}

// The previous one-star result is stored first. The loss keeps those stars but still records this
// run's kills (120).
TEST_F(LevelResultTest, ALostLevelStoresNoStarsAndPaysNothing) {
  for (int levelIndex = 0; levelIndex < kLastLevel; ++levelIndex) StoreStar(levelIndex, kNormal);
  StoreStar(kLastLevel, kNormal);
  map().wallet->killMoney = 120;
  map().life = 20.0f;
  map().levelLost();
  const HUDLevelResultWindow& window = Shown();
  const LevelResult stored = profile().getLevelResult(kEpisode, kLastLevel, kNormal);
  EXPECT_EQ(stored.stars, 1) << "the star of before stays";
  EXPECT_EQ(stored.kills, 120);
  EXPECT_EQ(gems(), 0);
  EXPECT_FALSE(profile().getEventFlag(kEpisode + 1)) << "the bonus waits for a won level";
  EXPECT_EQ(TextOf(window, u"gems"), Text(u"gems") + u": 0");
}

TEST_F(LevelResultTest, ALevelPlayedToItsEndWithOneLeakWinsTwoStars) {
  // The level is run with a 120-second limit. A health bonus of 2400 matches the 100 per point of
  // life seen in the counting test: 24 left of 25 is above half, so 2 stars and 8 gems.
  ASSERT_TRUE(level().runToEnd(120.0f));
  ASSERT_TRUE(level().won());
  level().frame();
  EXPECT_NE(dynamic_cast<HUDLevelResultWindow*>(map().hud->topWindow()), nullptr);
  EXPECT_EQ(profile().getLevelResult(kEpisode, kLastLevel, kNormal).stars, 2);
  EXPECT_EQ(profile().getLevelResult(kEpisode, kLastLevel, kNormal).healthBonus, 2400);
  EXPECT_EQ(gems(), 8);
}

// Stored best is 4000 + 1000 = 5000. The first run scores 230 kills + 2000 life = 2230, so 5000
// stays. The second scores 4000 + 2500 = 6500, which beats it and is stored as the new high.
TEST_F(LevelResultTest, TheBestScoreKeepsTheStoredHigh) {
  LevelResult earlier;
  earlier.kills = 4000;
  earlier.healthBonus = 1000;
  profile().storeLevelResult(kEpisode, kLastLevel, kNormal, earlier);
  const HUDLevelResultWindow& lower = Win(20.0f, 230);
  EXPECT_EQ(BestAfterTheCount(lower), Text(u"game_best_score") + u"5000");
  PlayAgain();
  const HUDLevelResultWindow& higher = Win(kFullLife, 4000);
  EXPECT_EQ(BestAfterTheCount(higher), Text(u"game_best_score") + u"6500");
  EXPECT_EQ(profile().getLevelResult(kEpisode, kLastLevel, kNormal).high, 6500);
}

// What both ends write into the window beside the settled lines.
struct PresentationCase {
  const char* name;
  bool won;
  const char16_t* result;
  GameFont font;
};

class LevelResultPresentationTest : public LevelResultTest, public ::testing::WithParamInterface<PresentationCase> {};

TEST_P(LevelResultPresentationTest, TheEndNamesTheLevelTheModeAndStartsTheLinesAtZero) {
  const PresentationCase& c = GetParam();
  const HUDLevelResultWindow& window = c.won ? Win(kFullLife) : Lose();
  EXPECT_EQ(map().screenState, c.won ? kScreenLevelWon : kScreenLevelLost);
  EXPECT_EQ(map().levelResultCode, c.won ? kLevelResultWon : kLevelResultLost);
  // A game speed of 0 means the map is paused behind the window at both ends.
  EXPECT_EQ(map().gameSpeed, 0.0f);
  EXPECT_EQ(TextOf(window, u"levelResult"), Text(c.result));
  EXPECT_EQ(TextOf(window, u"gameName"), Text(u"diff_normal"));
  EXPECT_EQ(TextOf(window, u"killScore"), Text(u"game_kill_score") + u"0");
  EXPECT_EQ(TextOf(window, u"lifeBonus"), Text(u"game_life_bonus") + u"0");
  EXPECT_EQ(TextOf(window, u"totalScore"), Text(u"game_total_score") + u"0");
  EXPECT_EQ(TextOf(window, u"goldBonus"), u"");
  // Fonts are compared through their handles: 42c for a win, 42b for a loss.
  EXPECT_EQ(window.font.Get(), GameFontHandle(c.font).Get());
  if (c.won) {
    EXPECT_EQ(TextOf(window, u"levelName"), Text(u"episode0") + u" 1 - 5");
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, LevelResultPresentationTest,
                         ::testing::Values(PresentationCase{"Won", true, u"game_win", GameFont::kMain42c},
                                           PresentationCase{"Lost", false, u"game_lose", GameFont::kMain42b}),
                         testing_support::RowName());

TEST_F(LevelResultTest, HardcoreIsNamedByTheEmptyKeyAndItsOwnEpisodeName) {
  // Mode 3 is hardcore. The test only checks that the window uses whatever the empty key yields,
  // plus the hardcore episode name.
  map().difficultyMode = 3;
  const HUDLevelResultWindow& window = Win(1.0f);
  EXPECT_EQ(TextOf(window, u"gameName"), Text(u""));
  EXPECT_EQ(TextOf(window, u"levelName"), Text(u"episodeHardcore0") + u" 1 - 5");
}

// The window's lines as the game draws them frame by frame.
struct Frame {
  int phase;
  float scale;
  base::WString kills;
  base::WString life;
  base::WString total;
  base::WString best;
};

class LevelResultCountTest : public LevelResultTest {
 protected:
  // Plays one kFrameTime per snapshot until the given seconds are covered, recording phase, scale
  // and the four lines after each frame.
  std::vector<Frame> Watch(const HUDLevelResultWindow& window, float seconds) {
    std::vector<Frame> frames;
    for (float t = 0.0f; t < seconds; t += kFrameTime) {
      Play(kFrameTime);
      frames.push_back({window.phase, window.scale, TextOf(window, u"killScore"), TextOf(window, u"lifeBonus"),
                        TextOf(window, u"totalScore"), TextOf(window, u"bestScore")});
    }
    return frames;
  }
};

TEST_F(LevelResultCountTest, TheLinesCountUpOneAfterTheOther) {
  const HUDLevelResultWindow& window = Win(20.0f, 230);
  const base::WString kills = Text(u"game_kill_score");
  const base::WString life = Text(u"game_life_bonus");
  const base::WString total = Text(u"game_total_score");
  const std::vector<Frame> frames = Watch(window, 3.5f);

  ASSERT_EQ(frames.back().phase, kResting);
  EXPECT_EQ(frames.back().kills, kills + u"230");
  EXPECT_EQ(frames.back().life, life + u"2000");
  EXPECT_EQ(frames.back().total, total + u"2230");
  EXPECT_EQ(frames.back().best, Text(u"game_best_score") + u"2230");
  EXPECT_EQ(frames.back().scale, 1.0f);
  const auto bestShown = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.best != u"<none>"; });
  ASSERT_NE(bestShown, frames.end());
  EXPECT_EQ(bestShown->total, total + u"2230") << "the best stands beside the whole total, never a part of it";
  // Sorted by a strict less-than, the sequence allows equal neighbours but no frame whose phase
  // drops.
  EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
    return a.phase < b.phase;
  })) << "the phase only grows";

  // A kill-score frame showing neither 0 nor the full 230 proves the line passes through
  // intermediate values.
  const auto counting = std::find_if(frames.begin(), frames.end(), [&](const Frame& f) {
    return f.phase == kKillScore && f.kills != kills + u"0" && f.kills != kills + u"230";
  });
  EXPECT_NE(counting, frames.end()) << "the kill score counts rather than jumps";
  const auto lifeCounting =
      std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.life != life + u"0"; });
  ASSERT_NE(lifeCounting, frames.end());
  EXPECT_EQ(lifeCounting->kills, kills + u"230") << "the kill score ended on its full count first";
  EXPECT_EQ(lifeCounting->total, total + u"0");
  const auto firstGrown =
      std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.phase != kGrowing; });
  ASSERT_NE(firstGrown, frames.end());
  EXPECT_LT(firstGrown - frames.begin(), 20) << "a quarter of a second growing in";
}

// With no kill money there is nothing to count in the kill phase, so within half a second the
// window is already in the life-bonus phase.
TEST_F(LevelResultCountTest, WithoutKillMoneyTheLifeBonusFollowsTheGrowingAtOnce) {
  const HUDLevelResultWindow& window = Win(20.0f, 0);
  const std::vector<Frame> frames = Watch(window, 0.5f);
  EXPECT_EQ(frames.back().phase, kLifeBonus);
  EXPECT_EQ(frames.back().kills, Text(u"game_kill_score") + u"0");
  EXPECT_EQ(TextOf(window, u"goldBonus"), u"");
}

// A profile damaged or edited by hand: a negative purse, a result with
// impossible stars and the highest score there is, duplicate entries, and a
// paid-looking flag that is not a boolean.
class HostileProfileResultTest : public LevelResultTest {
 protected:
  // Both searched strings must be present in FullProfile's text, because std::string::replace
  // throws out_of_range when find returns npos. The lengths 9 and 10 are the sizes of "<levels/>"
  // and amount="0".
  std::string StartProfile() const override {
    std::string profile = testing_support::FullProfile();
    const std::string levels =
        "<levels><level n=\"4\" episode=\"0\" mode=\"1\" stars=\"-7\" high=\"2147483647\" kills=\"-5\"/>"
        "<level n=\"4\" episode=\"0\" mode=\"1\" stars=\"99\"/>"
        "<level n=\"999\" episode=\"7\" mode=\"1\" stars=\"2147483647\" high=\"-2147483648\"/></levels>"
        "<episodeVisited event1=\"maybe\"/>";
    profile.replace(profile.find("<levels/>"), 9, levels);
    profile.replace(profile.find("amount=\"0\""), 10, "amount=\"-40\"");
    return profile;
  }

  // Collects the log lines once the second test attaches a RecordingLogOutput.
  std::vector<base::WString> log_;
};

TEST_F(HostileProfileResultTest, StrangeStoredValuesAreShownSanely) {
  const HUDLevelResultWindow& window = Win(kFullLife, 230);
  // Both the -7 and the duplicate 99 entries count as no stars, so all three new stars pay 13. The
  // -40 purse starts at 0.
  EXPECT_EQ(gems(), 13) << "the damaged stars count as none; the purse starts at 0";
  // The stored high of 2147483647 stays the best over this run's 230 + 2500 = 2730.
  EXPECT_EQ(BestAfterTheCount(window), Text(u"game_best_score") + u"2147483647");
  EXPECT_EQ(profile().getLevelResult(kEpisode, kLastLevel, kNormal).stars, 3);
}

TEST_F(HostileProfileResultTest, ALevelOutsideTheCampaignSettlesWithoutABonus) {
  base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  // Episode 7, level 999 matches the third hostile entry. Its stored stars leave nothing new to
  // pay, and its negative high loses to 2730. The name shows them one-based as "8 - 1000".
  map().episodeIndex = 7;
  map().levelIndex = 999;
  const HUDLevelResultWindow& window = Win(kFullLife, 230);
  EXPECT_EQ(gems(), 0) << "the stored stars are far more than three";
  EXPECT_EQ(BestAfterTheCount(window), Text(u"game_best_score") + u"2730");
  EXPECT_EQ(TextOf(window, u"levelName"), Text(u"episode7") + u" 8 - 1000");
  EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [](const base::WString& line) {
    return line.find(u"no finishing bonus") != base::WString::npos;
  }));
}

}  // namespace
