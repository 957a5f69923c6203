// The HUD's openers in the running game: the screen state each leaves for
// the map's input, what it queues, and where the level after a won one
// leads.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "Game/Data/DifficultyMode.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenReturnMarkers.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDModalMessage.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/UnlockCards.h"
#include "tests/Support/WorldScenario.h"

namespace {

// Used both as the profile's mode and as a difficulty mode compared against kHardcoreMode.
constexpr int kNormalMode = 1;

class HUDOpenersTest : public testing_support::WorldScenario {
 protected:
  // The openers are measured on a bare HUD: the game opened its logos as it
  // started.
  void SetUp() override {
    WorldScenario::SetUp();
    hud().closeAllWindows();
  }

  KpMap& map() { return *game().getMap(); }
  HUD& hud() { return *map().hud; }
};

struct OpenerCase {
  const char* name;
  std::function<void(HUD&)> open;
  // The screen state the map should hold once the opener has run.
  int state;
  // Windows waiting to join the stack.
  std::size_t queued;
};

// Lets gtest print a row by its name, since the std::function member has no printable value.
void PrintTo(const OpenerCase& c, std::ostream* out) { *out << c.name; }

class HUDOpenerStateTest : public HUDOpenersTest, public ::testing::WithParamInterface<OpenerCase> {};

TEST_P(HUDOpenerStateTest, LeavesTheStateTheScreensInputActsOn) {
  const OpenerCase& c = GetParam();
  // Every row starts from the same state: playing, at full speed, returning to the main menu. A
  // row expecting kScreenPlay therefore shows an opener that leaves the state alone.
  map().screenState = kScreenPlay;
  map().gameSpeed = 1.0f;
  map().nameReturnMarker = u"mmenu";
  c.open(hud());
  EXPECT_EQ(map().screenState, c.state);
  EXPECT_EQ(hud().pendingWindows.size(), c.queued);
  EXPECT_TRUE(hud().windows.empty()) << "screens join the stack with the next update";
}

INSTANTIATE_TEST_SUITE_P(
    Openers, HUDOpenerStateTest,
    ::testing::Values(
        OpenerCase{"Splash", [](HUD& hud) { hud.openSplash(); }, kScreenSplash, 1},
        OpenerCase{"MainMenu", [](HUD& hud) { hud.openMainMenu(); }, kScreenMainMenu, 1},
        OpenerCase{"Episodes", [](HUD& hud) { hud.openEpisodeSelect(); }, kScreenEpisodes, 1},
        OpenerCase{"LevelSelect", [](HUD& hud) { hud.openLevelSelect(); }, kScreenLevelSelect, 1},
        OpenerCase{"Profiles", [](HUD& hud) { hud.openProfiles(); }, kScreenProfiles, 1},
        OpenerCase{"ProfileNameInputLeavesTheStateToItsCaller", [](HUD& hud) { hud.openProfileNameInput(); },
                   kScreenPlay, 1},
        OpenerCase{"UpgradeShop", [](HUD& hud) { hud.openShop(1); }, kScreenUpgradeShop, 1},
        OpenerCase{"GemShop", [](HUD& hud) { hud.openGemShop(u"game"); }, kScreenGemShop, 1},
        OpenerCase{"UnlockMessage", [](HUD& hud) { hud.openUnlockMessage({10000}); }, kScreenUnlockMessage, 1},
        OpenerCase{"Message", [](HUD& hud) { hud.showModalMessage(u"Caption", u"Text", 6); }, kScreenModalMessage, 1},
        OpenerCase{"Question", [](HUD& hud) { hud.showModalDialog(u"Caption", u"Text", 13); }, kScreenModalMessage, 1}),
    testing_support::RowName());

TEST_F(HUDOpenersTest, OpenersKeepWhatTheirScreensReturnTo) {
  map().nameReturnMarker = u"shop";
  hud().openProfiles();
  // Opening the profiles clears the return marker set just above.
  EXPECT_EQ(map().nameReturnMarker, u"");
  hud().openGemShop(u"shop1");
  // The gem shop's opener stores its argument in the global GemShopReturnMarker.
  EXPECT_EQ(GemShopReturnMarker, u"shop1");
  map().gameSpeed = 1.0f;
  hud().openUnlockMessage({10000});
  EXPECT_EQ(map().gameSpeed, 0.0f) << "the level waits while the player reads";
  hud().showModalDialog(u"Caption", u"Text", 13);
  // The dialog and the message each store their third argument as the saved screen state; the
  // later call overwrites the earlier.
  EXPECT_EQ(map().savedScreenState, 13);
  hud().showModalMessage(u"Caption", u"Text", 6);
  EXPECT_EQ(map().savedScreenState, 6);
}

TEST_F(HUDOpenersTest, TheProfileDeletionQuestionIsTheGameWindowsOverlayNotAScreenOfTheStack) {
  map().screenState = kScreenProfiles;
  hud().showProfileDeletionConfirm();
  // The deletion question becomes the game window's modal overlay, so nothing is queued and the
  // profiles state is kept.
  EXPECT_NE(dynamic_cast<HUDConfirmProfileDeletionDialog*>(game().gameWindow()->modalOverlay()), nullptr);
  EXPECT_TRUE(hud().pendingWindows.empty());
  EXPECT_EQ(map().screenState, kScreenProfiles);
}

struct NextLevelCase {
  const char* name;
  int mode;
  int episode;
  int wonLevel;
  // The level that plays next, or -1 when the player picks the episode.
  int nextLevel;
  // The difficulty mode the map should hold after the call.
  int modeAfter;
};

void PrintTo(const NextLevelCase& c, std::ostream* out) { *out << c.name; }

class HUDNextLevelTest : public HUDOpenersTest, public ::testing::WithParamInterface<NextLevelCase> {};

// The first episode has five levels and two in hardcore; the profile plays
// normal.
TEST_P(HUDNextLevelTest, PlaysTheEpisodesNextLevelOrLetsThePlayerPickAnEpisode) {
  const NextLevelCase& c = GetParam();
  // The profile plays normal, so a finished hardcore run has a mode to fall back to.
  map().profile->setMode(kNormalMode);
  map().difficultyMode = c.mode;
  map().episodeIndex = c.episode;
  map().levelIndex = c.wonLevel;
  map().screenState = kScreenUpgradeShop;
  hud().nextLevelOrEpisodes();
  // The level index advances even when there is no next level and the episode choice opens
  // instead.
  EXPECT_EQ(map().levelIndex, c.wonLevel + 1);
  EXPECT_EQ(map().difficultyMode, c.modeAfter);
  if (c.nextLevel < 0) {
    EXPECT_EQ(map().screenState, kScreenEpisodes);
    return;
  }
  testing_support::ReadUnlockCards(map());
  EXPECT_EQ(map().screenState, kScreenPlay);
  EXPECT_TRUE(map().levelLoadError.empty());
  // The loaded level's path shows which folder its mode reads from.
  EXPECT_NE(map().levelPath.find(c.mode == kHardcoreMode ? u"levels_hardcore" : u"levels_normal"), base::WString::npos);
}

// Normal has levels 0 to 4 in episode 0, so winning 3 plays 4 and winning 4 opens the episodes.
// Hardcore has levels 0 and 1, and winning 1 also returns the map to the profile's normal mode.
// Episode 7 has no levels in the setup, so even its level 1 leads to the episodes.
INSTANTIATE_TEST_SUITE_P(Cases, HUDNextLevelTest,
                         ::testing::Values(NextLevelCase{"NextOfTheEpisode", kNormalMode, 0, 3, 4, kNormalMode},
                                           NextLevelCase{"AfterTheEpisodesLast", kNormalMode, 0, 4, -1, kNormalMode},
                                           NextLevelCase{"NextInHardcore", kHardcoreMode, 0, 0, 1, kHardcoreMode},
                                           NextLevelCase{"AfterTheLastInHardcoreBackToThePlayersMode", kHardcoreMode, 0,
                                                         1, -1, kNormalMode},
                                           NextLevelCase{"AnEpisodeTheSetupLacks", kNormalMode, 7, 0, -1, kNormalMode}),
                         testing_support::RowName());

}  // namespace
