// The game as a player walks it, from its first picture to quitting: the
// logos, the main menu, the options, the episodes, the levels, a level and
// every button of its pause menu, back to the main menu and out. All of it
// through the game window's own mouse events, with the state checked after
// each step and a picture of every screen kept in the build folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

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
#include "tests/Support/ColourDistance.h"
#include "tests/Support/TabCentre.h"
#include "tests/Support/TexturesHeld.h"
#include "tests/Support/WindowPicture.h"

namespace dialog_test {
namespace {

constexpr int kEasy = 0;
constexpr int kNormal = 1;
// The carousel's row of plates crosses the screen at this height.
constexpr float kRowY = 384.0f;

// Rows of the design area where a strip beside it and the screen's own edge
// differ, over both edges: a strip carries on the background of the screen
// it belongs to, so one of another screen shows a seam.
int SeamRows(const testing_support::WindowPicture& shown) {
  // Far above the steps of a gradient, far below night against marsh.
  constexpr int kSeam = 24;
  constexpr float kLeft = 0.5f, kRight = 1023.5f;
  int rows = 0;
  for (float y = 0.5f; y < 768.0f; y += 1.0f) {
    const std::uint32_t left = shown.pixels[shown.indexOf(kLeft, y)];
    const std::uint32_t leftStrip = shown.pixels[shown.indexOf(kLeft - 1.0f, y)];
    const std::uint32_t right = shown.pixels[shown.indexOf(kRight, y)];
    const std::uint32_t rightStrip = shown.pixels[shown.indexOf(kRight + 1.0f, y)];
    rows += testing_support::ColourDistance(left, leftStrip) > kSeam ||
            testing_support::ColourDistance(right, rightStrip) > kSeam;
  }
  return rows;
}

// A star of the sky may stand at an edge; a strip of the wrong screen
// misses the whole marsh below the horizon, a fifth of the height.
constexpr int kFewSeamRows = 8;

constexpr std::u16string_view kEpisodeSelectLayout = u"kp/episode_select";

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

// The strips beside the screens on a wide display: the episode select shows
// its own pair over the marsh from its first frame, every other screen the
// night pair, and once the player goes on to the levels or into a level the
// game holds nothing of the episode select's pictures.
TEST_F(GameFlowTest, TheEpisodeSelectShowsItsOwnStripsAndTakesThemWithIt) {
  ClickThroughTheLogos();
  Play(kFrameTime);
  ASSERT_NE(Top<HUDMainMenu>(), nullptr);
  EXPECT_EQ(testing_support::TexturesNamed(kEpisodeSelectLayout), 0);

  // Every frame drawn while the press is answered frame by frame.
  const int framesPerDraw = game().GetFramesPerDraw();
  game().SetFramesPerDraw(1);
  const std::optional<DesignPoint> play = ListButtonCentre(*Top<HUDMainMenu>(), u"play");
  ASSERT_TRUE(play);
  Post(*play, true);
  Post(*play, false);
  for (int frame = 0; frame < 8 && map().screenState != kScreenEpisodes; ++frame) Deliver(1);
  ASSERT_EQ(map().screenState, kScreenEpisodes);
  const testing_support::WindowPicture first = testing_support::ReadGameWindow(game());
  ASSERT_GT(first.width, first.height * 4 / 3) << "a display wider than the screens";
  EXPECT_LE(SeamRows(first), kFewSeamRows) << "the episodes' first frame";
  EXPECT_GT(testing_support::TexturesNamed(u"kp/episode_select/sides/"), 0);
  game().SetFramesPerDraw(framesPerDraw);

  // The levels, back to the episodes, whose pair is made again, and on.
  const auto onToTheLevels = [&](const char* visit) {
    const HUDEpisodeSelectIOS* episodes = Top<HUDEpisodeSelectIOS>();
    ASSERT_NE(episodes, nullptr) << visit;
    ClickNamed(*episodes, u"play");
    ASSERT_NE(Top<HUDLevelSelect>(), nullptr) << visit;
    EXPECT_LE(SeamRows(testing_support::CaptureGameWindow(game())), kFewSeamRows) << visit;
    EXPECT_EQ(testing_support::TexturesNamed(kEpisodeSelectLayout), 0) << visit;
  };
  ASSERT_NO_FATAL_FAILURE(onToTheLevels("the levels"));
  ClickNamed(*Top<HUDLevelSelect>(), u"back");
  ASSERT_EQ(map().screenState, kScreenEpisodes);
  EXPECT_LE(SeamRows(testing_support::CaptureGameWindow(game())), kFewSeamRows) << "the episodes again";
  ASSERT_NO_FATAL_FAILURE(onToTheLevels("the levels again"));

  ClickPlate(0);
  ReadTheCards();
  EXPECT_EQ(testing_support::TexturesNamed(kEpisodeSelectLayout), 0) << "in a level";
}

}  // namespace
}  // namespace dialog_test
