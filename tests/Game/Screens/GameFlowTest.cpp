// The game as a player walks it, from its first picture to quitting: the
// logos, the main menu, the options, the episodes, the levels, a level and
// every button of its pause menu, back to the main menu and out. All of it
// through the game window's own mouse events, with the state checked after
// each step and a picture of every screen kept in the build folder.

#include <gtest/gtest.h>

#include "Core/Sound/SoundSystem.h"
#include "Framework/GameWindow.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "Game/Screens/HUDIngameMenu.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Game/Screens/KpSplashScreens.h"
#include "Game/Screens/TarnwickButton.h"
#include "Game/Screens/TarnwickSlider.h"
#include "Game/Screens/TarnwickSwitchButton.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/TabCentre.h"

namespace dialog_test {
namespace {

constexpr int kEasy = 0;
constexpr int kNormal = 1;
// The carousel's row of plates crosses the screen at this height.
constexpr float kRowY = 384.0f;

class GameFlowTest : public DialogScenario {
 protected:
  // A player who has named themselves, so that "play" leads to the episodes.
  void SetUp() override {
    DialogScenario::SetUp();
    profile().createProfile(u"Mira");
  }

  PlayerProfile& profile() { return *map().profile; }
  bool Fullscreen() { return !game().GetWindow()->IsWindowed(); }

  void ClickInList(const HUDButtonListWindow& window, const char16_t* name) {
    ClickListButton(window, name);
    Play(kSettleSeconds);
  }
  // Pressed at fromX on the row, moved there in steps and let go; the row
  // then comes to rest on a plate.
  void DragRow(float fromX, float toX) {
    Post({fromX, kRowY}, true);
    Deliver(1);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) Hover({fromX + (toX - fromX) * static_cast<float>(i) / kSteps, kRowY});
    Play(0.5f);
    Release({toX, kRowY});
    Play(kSettleSeconds);
  }
  // A slider's thumb dragged past one end of its bar, where it stops.
  void DragSliderToItsEnd(TarnwickSlider& slider, bool right) {
    constexpr float kPast = 50.0f;
    const DesignPoint from = At(slider, slider.thumbX() + 2.0f);
    Drag(from, At(slider, right ? slider.thumbMaxX() + kPast : slider.thumbMinX() - kPast));
  }
  HUDIngameMenu& OpenPauseMenu() {
    const KpButtonFrame* options = hud().findButton(u"options_btn");
    EXPECT_NE(options, nullptr);
    if (options) ClickFrame(*options);
    Play(kFrameTime);
    EXPECT_EQ(map().screenState, kScreenPauseMenu);
    HUDIngameMenu* menu = Top<HUDIngameMenu>();
    EXPECT_NE(menu, nullptr);
    return *menu;
  }

  void WalkTheOptions(const char* picture) {
    OptionsDialog* options = TopDialog<OptionsDialog>();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->musicSlider(), nullptr);
    ASSERT_NE(options->soundSlider(), nullptr);
    SaveWindow(picture);
    DragSliderToItsEnd(*options->musicSlider(), false);
    EXPECT_FLOAT_EQ(profile().getMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundSystem::Instance()->GetMusicVolume(), 0.0f);
    DragSliderToItsEnd(*options->soundSlider(), true);
    EXPECT_FLOAT_EQ(profile().getSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(SoundSystem::Instance()->GetSoundVolume(), 1.0f);
    ClickAt(At(*options->fullscreenSwitch()));
    EXPECT_TRUE(Fullscreen());
    ClickAt(At(*options->windowSwitch()));
    EXPECT_FALSE(Fullscreen());
    ClickAt(At(*options->okButton()));
    EXPECT_EQ(TopDialog<OptionsDialog>(), nullptr);
  }
};

TEST_F(GameFlowTest, FromTheLogosThroughTheMenusAndALevelBackToTheMainMenuAndOut) {
  // The logos, one click each.
  EXPECT_EQ(map().screenState, kScreenSplash);
  ASSERT_NE(Top<KpSplashScreens>(), nullptr);
  Play(1.0f);
  EXPECT_EQ(map().screenState, kScreenSplash) << "the first logo has faded in";
  SaveWindow("flow_splash.png");
  ClickThroughTheLogos();
  Play(kFrameTime);
  ASSERT_EQ(map().screenState, kScreenMainMenu);
  ASSERT_NE(Top<HUDMainMenu>(), nullptr);
  SaveWindow("flow_main_menu.png");

  // The options over the main menu: both volumes, full screen and back.
  ClickInList(*Top<HUDMainMenu>(), u"options");
  WalkTheOptions("flow_options.png");
  EXPECT_EQ(map().screenState, kScreenMainMenu);

  // The episodes: dragged on to the second and back to the first.
  ClickInList(*Top<HUDMainMenu>(), u"play");
  ASSERT_EQ(map().screenState, kScreenEpisodes);
  const HUDEpisodeSelectIOS* episodes = Top<HUDEpisodeSelectIOS>();
  ASSERT_NE(episodes, nullptr);
  SaveWindow("flow_episodes.png");
  DragRow(600.0f, 400.0f);
  EXPECT_EQ(episodes->carousel().current(), 1);
  EXPECT_TRUE(episodes->carousel().idle()) << "it snapped";
  DragRow(400.0f, 600.0f);
  EXPECT_EQ(episodes->carousel().current(), 0);
  EXPECT_TRUE(episodes->carousel().idle());
  ClickNamed(*episodes, u"play");
  Play(kFrameTime);

  // The levels of the first episode: another difficulty, and the hardcore
  // levels that say what they need.
  ASSERT_EQ(map().screenState, kScreenLevelSelect);
  EXPECT_EQ(map().episodeIndex, 0);
  HUDLevelSelect* levels = Top<HUDLevelSelect>();
  ASSERT_NE(levels, nullptr);
  ASSERT_NE(levels->tabBar, nullptr);
  ASSERT_EQ(levels->tabBar->tabs.size(), 3u);
  const HUDTab& easy = *levels->tabBar->tabs[kEasy];
  Click(testing_support::TabCentre(easy));
  Play(kFrameTime);
  EXPECT_EQ(map().difficultyMode, kEasy);
  EXPECT_EQ(profile().getMode(), kEasy);
  SaveWindow("flow_level_select.png");
  ClickNamed(*levels, u"locked_d");
  const HUDModalMessage* locked = Top<HUDModalMessage>();
  ASSERT_NE(locked, nullptr) << "a locked hardcore level says why";
  Play(kSettleSeconds);
  SaveWindow("flow_hardcore_locked.png");
  ClickListButton(*locked, locked->buttonList.back()->name.c_str());
  Play(kFrameTime);
  ASSERT_EQ(map().screenState, kScreenLevelSelect);

  // The first level, its cards and its banner.
  levels = Top<HUDLevelSelect>();
  ASSERT_NE(levels, nullptr);
  ASSERT_FALSE(levels->plates.empty());
  const HUDLevelPlate& first = *levels->plates.front();
  Click({static_cast<float>(first.left + first.width / 2), static_cast<float>(first.top + first.height / 2)});
  Play(kFrameTime);
  EXPECT_EQ(map().levelIndex, 0);
  ReadTheCards();
  EXPECT_NE(game().gameWindow()->banner(), nullptr) << "the level's name";
  Play(1.0f);
  SaveWindow("flow_level.png");

  // The pause menu: resume, the options, a restart, the levels refused and
  // the main menu.
  OpenPauseMenu();
  EXPECT_EQ(map().gameSpeed, 0.0f);
  SaveWindow("flow_pause_menu.png");
  ClickInList(*Top<HUDIngameMenu>(), u"resume");
  EXPECT_EQ(map().screenState, kScreenPlay);
  EXPECT_EQ(Top<HUDIngameMenu>(), nullptr);

  ClickInList(OpenPauseMenu(), u"options");
  WalkTheOptions("flow_options_in_level.png");
  EXPECT_EQ(map().screenState, kScreenPauseMenu);

  ClickInList(*Top<HUDIngameMenu>(), u"restart");
  TMessageBox* question = TopDialog<TMessageBox>();
  ASSERT_NE(question, nullptr);
  ClickAt(At(*question->secondButton()));
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenPlay) << "the level's cards were read at its first start";
  EXPECT_EQ(map().levelIndex, 0);

  ClickInList(OpenPauseMenu(), u"levels");
  question = TopDialog<TMessageBox>();
  ASSERT_NE(question, nullptr);
  ClickAt(At(*question->firstButton()));
  EXPECT_EQ(map().screenState, kScreenPauseMenu) << "cancelled, the level waits";

  ClickInList(*Top<HUDIngameMenu>(), u"mmenu");
  question = TopDialog<TMessageBox>();
  ASSERT_NE(question, nullptr);
  ClickAt(At(*question->secondButton()));
  Play(kFrameTime);
  ASSERT_EQ(map().screenState, kScreenMainMenu);
  ASSERT_NE(Top<HUDMainMenu>(), nullptr);

  // Out.
  ClickInList(*Top<HUDMainMenu>(), u"cloze");
  EXPECT_TRUE(game().IsFinishing());
}

}  // namespace
}  // namespace dialog_test
