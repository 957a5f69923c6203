// Every screen's buttons as the player releases them: the mouse goes through
// the game window to the map, the top screen names the button, and the
// screen state says what happens next. The screens here are stand-ins that
// name a chosen button wherever they are clicked.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Framework/GameApplication.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenReturnMarkers.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDLevelResultWindow.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Game/World/KpWallet.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/StraightRoadLevel.h"

namespace {

// One spot at (300, 330) and one wave with one unit, enough for a level under way behind the
// screens.
const std::string kLevel = testing_support::StraightRoadLevel(
    100, R"(<spot x="300" y="330"/>)", R"(<wave timeout="5" spawn="1"><e id="1" upgrade="1" x="0" y="0"/></wave>)");
// The middle of the 1024 by 768 design area; the naming screens answer the same wherever they are
// clicked.
constexpr testing_support::DesignPoint kAnywhere{512.0f, 384.0f};
// The stand-ins stacked for every release: enough that a screen closing two
// still leaves one to hear the release.
constexpr int kStackedScreens = 3;
// The difficulty mode the hardcore rows set and expect, compared with map.difficultyMode and with
// the profile's mode.
constexpr int kHardcore = 3;

// What the stand-in screens saw.
struct Record {
  // How many naming screens were destroyed, counted by their destructor; closeAllWindows adds to
  // it too.
  int closed = 0;
  // Counts refresh calls, which the upgrade reset rows use to tell a refund from none.
  int refreshed = 0;
  // Log lines captured by the recording output that SetUp adds to the main log.
  std::vector<base::WString> log;
};

// A screen whose every release names the same button and whose every point
// holds the same item.
class NamingScreen : public HUDWindow {
 public:
  // The Record is held by reference, so it must outlive the screen. The fixture's record_ is
  // shared by all three stacked screens.
  NamingScreen(base::WString button, std::int32_t item, Record& record)
      : button_(std::move(button)), item_(item), record_(record) {}
  ~NamingScreen() override { ++record_.closed; }

  // Coordinates are ignored: the button is fixed when the screen is made.
  base::WString click(std::int32_t, std::int32_t) override { return button_; }
  // The item works the same way: 0 and above stand for a plate, -1 for none.
  std::int32_t itemAt(std::int32_t, std::int32_t) override { return item_; }
  void refresh() override { ++record_.refreshed; }

 private:
  base::WString button_;
  std::int32_t item_;
  Record& record_;
};

using Prepare = void (*)(KpMap& map);
using Check = ::testing::AssertionResult (*)(KpMap& map, const Record& record);

// One row per state and button. The map is set to the state, prepare runs, the release is
// delivered, and then the row's next state, closed count, HUD release and check are compared.
struct ReleaseCase {
  const char* name;
  int state;
  const char16_t* button;
  // What the screens' item query answers: a plate under the point, or -1.
  int item;
  // May be null, in which case nothing is set beyond the state.
  Prepare prepare;
  int nextState;
  // How many of the stacked screens the release destroyed: kStackedScreens where all are replaced,
  // 0 where the screen stays.
  int closed;
  // The HUD hears of the release after the screen acted.
  bool releaseFollows;
  // May be null; otherwise it returns an assertion result with its own message.
  Check check;
};

::testing::AssertionResult Holds(bool condition, const char* what) {
  // Turns a condition into a gtest result carrying what was meant, so a failing check names its
  // reason.
  return condition ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << what;
}

// Gives the player a profile, for the rows where an unnamed player would be sent to make one
// first.
void Named(KpMap& map) { map.profile->createProfile(u"Ann"); }

// True when any captured log line contains the text as a substring.
bool Logged(const Record& record, const char16_t* text) {
  return std::any_of(record.log.begin(), record.log.end(),
                     [text](const base::WString& line) { return line.find(text) != base::WString::npos; });
}

template <class Window>
bool TopIs(const KpMap& map) {
  // dynamic_cast yields null for a top window of another type, so this is false then, and also
  // when there is no top window at all.
  return dynamic_cast<Window*>(map.hud->topWindow()) != nullptr;
}

// The fixture's level has shown its cards: played again it goes straight to
// play, while the next level opens on cards of its own.
const ReleaseCase kReleases[] = {
    // The level's result.
    {"WonDone", kScreenLevelWon, u"done", -1, nullptr, kScreenUpgradeShop, 1, true,
     [](KpMap&, const Record&) { return Holds(ShopReturnMarker == u"game", "the shop returns to the game"); }},
    {"WonClose", kScreenLevelWon, u"close", -1, nullptr, kScreenUpgradeShop, 1, true,
     [](KpMap&, const Record&) { return Holds(ShopReturnMarker == u"game", "the shop returns to the game"); }},
    {"WonRestart", kScreenLevelWon, u"restart", -1, nullptr, kScreenPlay, kStackedScreens, true, nullptr},
    {"WonMenu", kScreenLevelWon, u"menu", -1, nullptr, kScreenLevelSelect, 1, true, nullptr},
    {"WonOther", kScreenLevelWon, u"gems", -1, nullptr, kScreenLevelWon, 0, true, nullptr},
    {"LostDone", kScreenLevelLost, u"done", -1, nullptr, kScreenUpgradeShop, 1, true,
     [](KpMap&, const Record&) { return Holds(ShopReturnMarker == u"game", "the shop returns to the game"); }},
    {"LostClose", kScreenLevelLost, u"close", -1, nullptr, kScreenUpgradeShop, 1, true, nullptr},
    {"LostRestart", kScreenLevelLost, u"restart", -1, nullptr, kScreenPlay, kStackedScreens, true, nullptr},
    {"LostMenu", kScreenLevelLost, u"menu", -1, nullptr, kScreenLevelSelect, 1, true, nullptr},

    // The pause menu; play goes on only with the play button.
    {"PauseResume", kScreenPauseMenu, u"resume", -1, [](KpMap& map) { map.gameSpeed = 0.0f; }, kScreenPlay, 1, false,
     [](KpMap& map, const Record&) { return Holds(map.gameSpeed == 0.0f, "still paused"); }},
    {"PauseClose", kScreenPauseMenu, u"close", -1, nullptr, kScreenPlay, 1, false, nullptr},
    {"PauseRestart", kScreenPauseMenu, u"restart", -1, nullptr, kScreenPauseMenu, 0, false, nullptr},
    {"PauseMainMenu", kScreenPauseMenu, u"mmenu", -1, nullptr, kScreenPauseMenu, 0, false, nullptr},
    {"PauseOptions", kScreenPauseMenu, u"options", -1, nullptr, kScreenPauseMenu, 0, false, nullptr},
    {"PauseLevels", kScreenPauseMenu, u"levels", -1, nullptr, kScreenPauseMenu, 0, false, nullptr},

    // The episodes: a plate opens its levels only once its stars are in.
    {"EpisodesBack", kScreenEpisodes, u"back", -1, nullptr, kScreenMainMenu, 1, false, nullptr},
    {"EpisodesShop", kScreenEpisodes, u"shop", -1, nullptr, kScreenUpgradeShop, 1, false,
     [](KpMap&, const Record&) { return Holds(ShopReturnMarker == u"episodes", "the shop returns to the episodes"); }},
    {"EpisodesOpenPlate", kScreenEpisodes, u"", 0, [](KpMap& map) { map.episodeIndex = 1; }, kScreenLevelSelect, 1,
     true, [](KpMap& map, const Record&) { return Holds(map.episodeIndex == 0, "the episode chosen"); }},
    {"EpisodesLockedPlate", kScreenEpisodes, u"", 1, nullptr, kScreenEpisodes, 0, true,
     [](KpMap& map, const Record&) { return Holds(map.episodeIndex == 0, "the episode kept"); }},
    {"EpisodesNoPlate", kScreenEpisodes, u"", -1, nullptr, kScreenEpisodes, 0, true, nullptr},

    // The levels of an episode.
    {"LevelsBack", kScreenLevelSelect, u"back", -1, nullptr, kScreenEpisodes, 1, true, nullptr},
    {"LevelsBackFromHardcore", kScreenLevelSelect, u"back", -1, [](KpMap& map) { map.difficultyMode = kHardcore; },
     kScreenLevelSelect, 1, true,
     [](KpMap& map, const Record&) { return Holds(map.difficultyMode == map.profile->getMode(), "the mode kept"); }},
    {"LevelsUpgrade", kScreenLevelSelect, u"upgrade", -1, nullptr, kScreenUpgradeShop, 1, false,
     [](KpMap&, const Record&) { return Holds(ShopReturnMarker == u"levels", "the shop returns to the levels"); }},
    // A profile's first hardcore levels introduce themselves.
    {"LevelsHardcoreOpen", kScreenLevelSelect, u"unlocked_d", -1, nullptr, kScreenModalMessage, 1, false,
     [](KpMap& map, const Record&) {
       // Opening hardcore levels switches the mode and shows an introduction that returns to the
       // level select.
       return Holds(map.difficultyMode == kHardcore && map.savedScreenState == kScreenLevelSelect,
                    "hardcore levels under their introduction");
     }},
    {"LevelsHardcoreLocked", kScreenLevelSelect, u"locked_d", -1, nullptr, kScreenModalMessage, 0, false,
     [](KpMap& map, const Record&) {
       // The locked button shows a message that returns to the level select, and it leaves episode
       // 0 unvisited in hardcore.
       return Holds(map.savedScreenState == kScreenLevelSelect && map.profile->getEpisodeVisited(0, kHardcore) == 0 &&
                        TopIs<HUDModalMessage>(map),
                    "a message that returns to the levels; no hardcore level seen behind the lock");
     }},
    {"LevelsOpenPlate", kScreenLevelSelect, u"", 0, [](KpMap& map) { map.levelIndex = 3; }, kScreenPlay,
     kStackedScreens, false, [](KpMap& map, const Record&) { return Holds(map.levelIndex == 0, "the level chosen"); }},
    {"LevelsClosedPlate", kScreenLevelSelect, u"", 3, nullptr, kScreenLevelSelect, 0, true, nullptr},
    {"LevelsNoPlate", kScreenLevelSelect, u"", -1, nullptr, kScreenLevelSelect, 0, true, nullptr},

    // The main menu: the unnamed player names a profile first.
    {"MainPlayUnnamed", kScreenMainMenu, u"play", -1, nullptr, kScreenProfileCreate, 0, true,
     [](KpMap& map, const Record&) { return Holds(map.nameReturnMarker == u"mmenu", "the input returns"); }},
    {"MainPlay", kScreenMainMenu, u"play", -1, Named, kScreenEpisodes, 1, true, nullptr},
    {"MainShopUnnamed", kScreenMainMenu, u"shop", -1, nullptr, kScreenProfileCreate, 0, true,
     [](KpMap& map, const Record&) { return Holds(map.nameReturnMarker == u"shop", "the input returns"); }},
    {"MainShop", kScreenMainMenu, u"shop", -1, Named, kScreenUpgradeShop, 1, true,
     [](KpMap&, const Record&) { return Holds(ShopReturnMarker == u"mmenu", "the shop returns to the menu"); }},
    {"MainOptions", kScreenMainMenu, u"options", -1, nullptr, kScreenMainMenu, 0, true, nullptr},
    {"MainProfiles", kScreenMainMenu, u"profile", -1, nullptr, kScreenProfiles, 1, true, nullptr},
    {"MainQuit", kScreenMainMenu, u"cloze", -1, nullptr, kScreenMainMenu, 0, true,
     [](KpMap&, const Record&) {
       // Quitting leaves the state as it was; the application's finishing flag is the only mark.
       return Holds(framework::GameApplication::Instance()->IsFinishing(), "the game ends");
     }},

    // The upgrade shop: "back" follows the way in, "return" the level's end.
    {"ShopBackToMenu", kScreenUpgradeShop, u"back_ac", -1, [](KpMap&) { ShopReturnMarker = u"mmenu"; }, kScreenMainMenu,
     1, false, nullptr},
    {"ShopBackToLevels", kScreenUpgradeShop, u"back_ac", -1, [](KpMap&) { ShopReturnMarker = u"levels"; },
     kScreenLevelSelect, 1, false, nullptr},
    {"ShopBackToEpisodes", kScreenUpgradeShop, u"back_ac", -1, [](KpMap&) { ShopReturnMarker = u"episodes"; },
     kScreenEpisodes, 1, false, nullptr},
    {"ShopBackAfterLevel", kScreenUpgradeShop, u"back_ac", -1, [](KpMap&) { ShopReturnMarker = u"game"; },
     kScreenUpgradeShop, 0, false, nullptr},
    {"ShopGems0", kScreenUpgradeShop, u"gem_shop0", -1, nullptr, kScreenGemShop, 1, true,
     [](KpMap&, const Record&) { return Holds(GemShopReturnMarker == u"shop0", "the gem shop returns"); }},
    {"ShopGems1", kScreenUpgradeShop, u"gem_shop1", -1, nullptr, kScreenGemShop, 1, true,
     [](KpMap&, const Record&) { return Holds(GemShopReturnMarker == u"shop1", "the gem shop returns"); }},
    {"ShopReturnAfterLoss", kScreenUpgradeShop, u"return_ac", -1,
     [](KpMap& map) { map.levelResultCode = kLevelResultLost; }, kScreenPlay, kStackedScreens, true,
     [](KpMap& map, const Record&) {
       // After a loss, the shop's return plays level 0 again and clears the result.
       return Holds(map.levelResultCode == kLevelResultNone && map.levelIndex == 0, "the same level again");
     }},
    {"ShopReturnAfterWin", kScreenUpgradeShop, u"return_ac", -1,
     [](KpMap& map) { map.levelResultCode = kLevelResultWon; }, kScreenUnlockMessage, kStackedScreens, true,
     [](KpMap& map, const Record&) {
       // After a win it moves to level 1, whose cards open on the unlock message; the result is
       // cleared here too.
       return Holds(map.levelResultCode == kLevelResultNone && map.levelIndex == 1, "the next level");
     }},
    {"ShopReturnTwice", kScreenUpgradeShop, u"return_ac", -1, nullptr, kScreenUpgradeShop, 1, true,
     [](KpMap& map, const Record&) { return Holds(map.levelResultCode == kLevelResultNone, "no result left"); }},

    {"UnlockOk", kScreenUnlockMessage, u"ok", -1, [](KpMap& map) { map.gameSpeed = 0.0f; }, kScreenPlay, 1, true,
     [](KpMap& map, const Record&) { return Holds(map.gameSpeed == 1.0f, "play goes on"); }},

    // The profiles: at most five.
    {"ProfilesCreate", kScreenProfiles, u"create", -1, nullptr, kScreenProfileCreate, 0, true, nullptr},
    {"ProfilesCreateSixth", kScreenProfiles, u"create", -1,
     [](KpMap& map) {
       // Five profiles are made before the release, so "create" finds no room.
       for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"}) map.profile->createProfile(name);
     },
     kScreenModalMessage, 0, true,
     [](KpMap& map, const Record&) {
       // The message stands on top, with the profiles state saved to return to.
       return Holds(map.savedScreenState == kScreenProfiles && TopIs<HUDModalMessage>(map), "the limit is told");
     }},
    {"ProfilesBack", kScreenProfiles, u"back", -1, nullptr, kScreenMainMenu, 1, true, nullptr},
    {"ProfilesConfirm", kScreenProfiles, u"confirm", -1, nullptr, kScreenMainMenu, 1, true, nullptr},
    {"ProfilesRename", kScreenProfiles, u"rename", -1, Named, kScreenProfileRename, 0, true, nullptr},
    {"ProfilesRenameUnnamed", kScreenProfiles, u"rename", -1, nullptr, kScreenProfiles, 0, true, nullptr},
    {"ProfilesNothing", kScreenProfiles, u"", -1, nullptr, kScreenProfiles, 0, true, nullptr},

    {"NameCancelToMenu", kScreenProfileCreate, u"cancel", -1, [](KpMap& map) { map.nameReturnMarker = u"shop"; },
     kScreenMainMenu, 1, true, nullptr},
    {"NameCancelToProfiles", kScreenProfileCreate, u"cancel", -1, nullptr, kScreenProfiles, 1, true, nullptr},
    {"RenameOk", kScreenProfileRename, u"ok", -1, nullptr, kScreenProfileRename, 0, true, nullptr},

    {"MessageOk", kScreenModalMessage, u"ok", -1, [](KpMap& map) { map.savedScreenState = kScreenLevelSelect; },
     kScreenLevelSelect, 1, true, nullptr},

    // The gem shop: "back" follows the way in, the packs go to the store.
    {"GemsBackToGame", kScreenGemShop, u"back_in", -1, [](KpMap&) { GemShopReturnMarker = u"game"; }, kScreenPlay, 1,
     true, nullptr},
    {"GemsBackToShop0", kScreenGemShop, u"back_in", -1, [](KpMap&) { GemShopReturnMarker = u"shop0"; },
     kScreenUpgradeShop, 1, true, nullptr},
    {"GemsBackToShop1", kScreenGemShop, u"back_in", -1, [](KpMap&) { GemShopReturnMarker = u"shop1"; },
     kScreenUpgradeShop, 1, true, nullptr},
    {"GemsBackToEpisodes", kScreenGemShop, u"back_in", -1, [](KpMap&) { GemShopReturnMarker = u"episodes"; },
     kScreenEpisodes, 1, true, nullptr},
    {"GemsBackToLevels", kScreenGemShop, u"back_in", -1, [](KpMap&) { GemShopReturnMarker = u"levels"; },
     kScreenLevelSelect, 1, true, nullptr},
    {"GemsBackNowhere", kScreenGemShop, u"back_in", -1, [](KpMap&) { GemShopReturnMarker = u"mmenu"; }, kScreenGemShop,
     0, true, nullptr},
    {"GemsBuyPack", kScreenGemShop, u"buy_150_cr", -1, nullptr, kScreenModalMessage, 0, true,
     [](KpMap& map, const Record& record) {
       // No store sells here, so the buy fails with a log line, and a message stands over the gem
       // shop until it is dismissed.
       return Holds(Logged(record, u"'buy_150_cr' fails") && map.savedScreenState == kScreenGemShop,
                    "the store asked, said no, and the shop comes back after the message");
     }},
    {"GemsBuyUnknown", kScreenGemShop, u"buy_everything", -1, nullptr, kScreenGemShop, 0, true,
     [](KpMap&, const Record& record) {
       // A name the catalogue lacks is only logged; no message is shown, so the state stays the
       // gem shop.
       return Holds(Logged(record, u"no product 'buy_everything'"), "nothing bought");
     }},

    {"PlayGemOfferOk", kScreenMapGemOffer, u"ok", -1, nullptr, kScreenGemShop, 1, true,
     [](KpMap&, const Record&) { return Holds(GemShopReturnMarker == u"game", "the gem shop returns"); }},
    {"PlayGemOfferCancel", kScreenMapGemOffer, u"cancel", -1, nullptr, kScreenPlay, 1, true, nullptr},
    {"ShopGemOfferOk", kScreenShopGemOffer, u"ok", -1, [](KpMap& map) { map.nameReturnMarker = u"shop1"; },
     kScreenGemShop, 2, true,
     [](KpMap&, const Record&) { return Holds(GemShopReturnMarker == u"shop1", "the gem shop returns"); }},
    {"ShopGemOfferCancel", kScreenShopGemOffer, u"cancel", -1, nullptr, kScreenUpgradeShop, 1, true, nullptr},

    // The offer of health: the store sells nothing here, so the purchase
    // fails and the offer stands again.
    {"HealthOfferOk", kScreenLowLifeOffer, u"ok", -1, nullptr, kScreenLowLifeOffer, 1, true,
     [](KpMap& map, const Record& record) {
       // A dialog on top is the offer shown again.
       return Holds(Logged(record, u"'buy_health' fails") && TopIs<HUDModalDialog>(map), "offered again");
     }},
    {"HealthOfferCancel", kScreenLowLifeOffer, u"cancel", -1, nullptr, kScreenLevelLost, 1, true,
     [](KpMap& map, const Record&) {
       // Declining the offer ends the level as lost, with the result window on top.
       return Holds(map.levelResultCode == kLevelResultLost && TopIs<HUDLevelResultWindow>(map), "the level lost");
     }},
    {"WaitingOnTheStore", kScreenHealthPurchase, u"ok", -1, nullptr, kScreenHealthPurchase, 0, true, nullptr},
    {"BoostShop", kScreenBoostShop, u"buy", -1, nullptr, kScreenBoostShop, 0, true, nullptr},

    {"ResetUpgradesOk", kScreenUpgradeResetQuestion, u"ok", -1, nullptr, kScreenUpgradeShop, 1, true,
     [](KpMap&, const Record& record) { return Holds(record.refreshed == 1, "the shop shows the refund"); }},
    {"ResetUpgradesCancel", kScreenUpgradeResetQuestion, u"cancel", -1, nullptr, kScreenUpgradeShop, 1, true,
     [](KpMap&, const Record& record) { return Holds(record.refreshed == 0, "nothing refunded"); }},
};

// A level under way with the stand-in screens over it.
class ScreenFixture : public testing_support::PointerScenario {
 protected:
  // Loads kLevel and delivers eight passes so the level is under way before the row's screens
  // replace what it opened. The return markers are globals, cleared so no earlier test's value
  // sends a "back" elsewhere. The added log output writes into record_.log.
  void SetUp() override {
    PointerScenario::SetUp();
    ASSERT_TRUE(level().loadLevelText(kLevel));
    Deliver(8);
    ShopReturnMarker.clear();
    GemShopReturnMarker.clear();
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(record_.log));
  }

  KpMap& map() { return level().map(); }
  HUD& hud() { return *map().hud; }

  // The stand-ins replace whatever the start opened.
  void ShowScreens(const base::WString& button, int item) {
    // Closing first also destroys earlier naming screens, which counts in record_.closed, so a
    // caller reusing the fixture resets the count after this. The screens go straight into
    // windows, not through pushWindow.
    hud().closeAllWindows();
    for (int n = 0; n < kStackedScreens; ++n)
      hud().windows.push_back(std::make_unique<NamingScreen>(button, item, record_));
  }
  // The test reads a HUD mouse at (-1, -1) as the HUD having heard the release.
  bool ReleaseReachedTheHud() { return hud().mouseX == -1.0f && hud().mouseY == -1.0f; }

  Record record_;
};

// Rows come from kReleases through the test parameter.
class ScreenStatesTest : public ScreenFixture, public ::testing::WithParamInterface<ReleaseCase> {};

// The order matters: screens first, then the state, then prepare, so a row's preparation can
// override what the screens or the state set. Two passes follow the click before anything is
// checked.
TEST_P(ScreenStatesTest, AReleaseActsByTheScreenAndTheButton) {
  const ReleaseCase& c = GetParam();
  ShowScreens(c.button, c.item);
  map().screenState = c.state;
  if (c.prepare) c.prepare(map());
  Click(kAnywhere);
  Deliver(2);
  EXPECT_EQ(map().screenState, c.nextState);
  EXPECT_EQ(record_.closed, c.closed);
  EXPECT_EQ(ReleaseReachedTheHud(), c.releaseFollows);
  if (c.check) {
    EXPECT_TRUE(c.check(map(), record_));
  }
}

// Each instance takes its name from its row.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenStatesTest, ::testing::ValuesIn(kReleases), testing_support::RowName());

// The commands the player confirms in a message box over the pause menu.
// A restart is a new play: a combo of kills the abandoned play was counting
// pays nothing and leaves no time on the new play's combo clock.
struct CommandCase {
  // The label shown in the trace.
  const char* name;
  const char16_t* command;
  // The state expected after the command and one pass.
  int nextState;
  int closed;
  // Only a restart makes a new play, and only then are the combo figures checked.
  bool newPlay;
};

using ScreenFlowTest = ScreenFixture;

// Each command runs on fresh naming screens over the pause menu. closed is zeroed after
// ShowScreens because its closeAllWindows already counted the previous round's screens.
TEST_F(ScreenFlowTest, ConfirmedCommandsLeaveThePauseMenu) {
  const CommandCase cases[] = {{"restart", u"restart", kScreenPlay, kStackedScreens, true},
                               {"main menu", u"mmenu", kScreenMainMenu, 1, false},
                               {"levels", u"levels", kScreenLevelSelect, 1, false},
                               {"unknown", u"quit", kScreenPauseMenu, 0, false}};
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShowScreens(u"", -1);
    record_.closed = 0;
    map().screenState = kScreenPauseMenu;
    KpWallet& wallet = *map().wallet;
    // Two kills and half a second on the combo clock leave a combo running, so a restart has
    // something to reset.
    wallet.onKill(0, 0.0f, 0.0f);
    wallet.onKill(0, 0.0f, 0.0f);
    wallet.advanceComboClock(0.5f);
    // The command comes as the message box hands it over. "quit" is one the pause menu does not
    // know, so nothing closes.
    map().onMessageBoxCommand(c.command);
    // A screen left goes at the next pass.
    Deliver(1);
    EXPECT_EQ(map().screenState, c.nextState);
    EXPECT_EQ(record_.closed, c.closed);
    // The kill count, the bonus and the time since the last kill all go back to zero.
    if (c.newPlay) {
      EXPECT_EQ(wallet.comboCount, 0);
      EXPECT_EQ(wallet.comboBonus, 0);
      EXPECT_EQ(wallet.sinceKill, 0.0f);
    }
  }
}

TEST_F(ScreenFlowTest, TheLevelIntroNamesTheTowersNewOnTheLevel) {
  // The second level, whose intro names the towers it opens.
  map().levelIndex = 1;
  map().showLevelIntro();
  EXPECT_EQ(map().screenState, kScreenUnlockMessage) << "the second level opens towers of its own";
  EXPECT_EQ(map().gameSpeed, 0.0f);
  // Past the unlock sheet's lines a level opens no tower: it is played with
  // one standing from the start.
  const std::string towerStanding =
      testing_support::StraightRoadLevel(100, R"(<spot x="300" y="330"><p name="tower_id" value="10000"/></spot>)",
                                         R"(<wave timeout="5" spawn="1"><e id="1" upgrade="1" x="0" y="0"/></wave>)");
  // The same road with tower 10000 standing on the spot, loaded as a level whose intro has nothing
  // new to name.
  ASSERT_TRUE(level().loadLevelText(towerStanding, 1, 7));
  map().showLevelIntro();
  // With nothing to name, the intro is skipped and play runs at full speed.
  EXPECT_EQ(map().screenState, kScreenPlay) << "a level that opens nothing";
  EXPECT_EQ(map().gameSpeed, 1.0f);
}

}  // namespace
