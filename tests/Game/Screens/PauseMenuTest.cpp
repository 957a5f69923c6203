// The pause menu over a running level, opened with the HUD's options button:
// every button through the mouse, and the leaving ones once their question
// is confirmed; then the banner that names a level as it starts.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "Game/Data/DifficultyMode.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/Screens/HUDButton.h"
#include "Game/Screens/HUDIngameMenu.h"
#include "Game/Screens/HUDLevelName.h"
#include "Game/Screens/HUDMainMenu.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Support/CaseNames.h"

namespace {

constexpr int kNormalMode = 1;

// The localized string for a key, used to build the texts the banner is compared against.
base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

class PauseMenuTest : public screens_test::MenuScenario {
 protected:
  void StartLevel(int mode, int episode, int levelIndex) {
    // One frame after loading lets the screen state follow the newly loaded level.
    ASSERT_TRUE(level().loadCampaignLevel(mode, episode, levelIndex));
    Play(kFrameTime);
  }

  void OpenPauseMenu() {
    const KpButtonFrame* options = hud().findButton(u"options_btn");
    ASSERT_NE(options, nullptr);
    // Clicks the centre of the HUD's options button frame, then plays one frame so the menu opens.
    Click({options->x + options->width / 2.0f, options->y + options->height / 2.0f});
    Play(kFrameTime);
  }
};

TEST_F(PauseMenuTest, TheOptionsButtonPausesTheLevelUnderTheMenu) {
  StartLevel(kNormalMode, 0, 1);
  // Three seconds of play come first, so the level is really running when the menu pauses it.
  Play(3.0f);
  OpenPauseMenu();
  EXPECT_EQ(map().screenState, kScreenPauseMenu);
  EXPECT_EQ(map().gameSpeed, 0.0f);
  const HUDIngameMenu* menu = Top<HUDIngameMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->buttonList.size(), 6u);
  for (const auto& button : menu->buttonList)
    EXPECT_FALSE(button->malformed) << base::ToNarrow(button->name, base::kEncodingUtf8);
  for (const auto& image : menu->images)
    EXPECT_EQ(image->visible, image->name != u"main_menu_ico") << "the icon is drawn after the buttons";
  // The icon of home stands on its button's plate, not past its end.
  const HUDButtonOver* homeButton = nullptr;
  for (const auto& button : menu->buttonList)
    if (button->name == u"mmenu") homeButton = button.get();
  ASSERT_TRUE(homeButton && homeButton->normalFrame && homeButton->font);
  const KpFrameEntry* home = homeButton->normalFrame.get();
  const KpFrameEntry* icon = nullptr;
  for (const auto& image : menu->images)
    if (image->name == u"main_menu_ico") icon = image.get();
  ASSERT_NE(icon, nullptr);
  EXPECT_GE(icon->x, home->x);
  EXPECT_GE(icon->y, home->y);
  EXPECT_LE(icon->x + icon->width, home->x + home->width);
  EXPECT_LE(icon->y + icon->height, home->y + home->height);
  // Its label stands clear of it by the room the HUD leaves between its
  // plates, at rest and grown under the pointer.
  constexpr float kLabelGap = 6.0f;
  // The label's width is measured at the button's current scale, and its centre is the floored
  // middle of the label box plus the button's shift. The gap is the label's left edge minus the
  // icon's right edge. For example, a 100-wide label centred at 300, with the icon ending at 240,
  // gives 300 - 50 - 240 = 10.
  const auto labelGap = [&] {
    const float width = homeButton->font->MeasureLineWidth(homeButton->label) * homeButton->scale;
    const float middle = std::floor(homeButton->labelX + homeButton->labelWidth * 0.5f + homeButton->shiftX);
    return middle - width / 2.0f - (icon->x + icon->width);
  };
  EXPECT_GE(labelGap(), kLabelGap) << "at rest";
  // A second of play must not advance the game time while the menu is open.
  const float time = map().gameTime;
  Play(1.0f);
  EXPECT_EQ(map().gameTime, time);
  SaveWindow("pause_menu.png");
  // Half a second under the pointer grows the home button past scale 1, and the gap must still
  // hold at that larger scale.
  Hover({home->x + home->width / 2.0f, home->y + home->height / 2.0f});
  Play(0.5f);
  EXPECT_GT(homeButton->scale, 1.0f);
  EXPECT_GE(labelGap(), kLabelGap) << "grown under the pointer";
  SaveWindow("pause_menu_home_hover.png");
  // The button under the pointer grows to its full size inside the panel.
  for (const auto& button : menu->buttonList)
    if (button->name == u"options")
      Hover({button->labelX + button->labelWidth / 2.0f, button->labelY + button->labelHeight / 2.0f});
  Play(0.5f);
  SaveWindow("pause_menu_hover.png");
}

struct PauseButtonCase {
  const char* name;
  const char16_t* button;
  // After the release, and after the question's OK where there is one.
  int state;
  bool menuStays;
  bool asks;
  int stateAfterConfirm;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const PauseButtonCase& c, std::ostream* out) { *out << c.name; }

class PauseMenuButtonTest : public PauseMenuTest, public ::testing::WithParamInterface<PauseButtonCase> {};

TEST_P(PauseMenuButtonTest, ActsOnItsButton) {
  const PauseButtonCase& c = GetParam();
  StartLevel(kNormalMode, 0, 1);
  OpenPauseMenu();
  const HUDIngameMenu* menu = Top<HUDIngameMenu>();
  ASSERT_NE(menu, nullptr);
  ClickListButton(*menu, c.button);
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, c.state);
  EXPECT_EQ(Top<HUDIngameMenu>() != nullptr, c.menuStays);
  if (!c.asks) return;
  Play(kFrameTime);
  SaveWindow(std::string("pause_menu_question_") + c.name + ".png");
  // What the question's OK hands back.
  map().onMessageBoxCommand(c.button);
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, c.stateAfterConfirm);
  EXPECT_EQ(Top<HUDIngameMenu>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PauseMenuButtonTest,
    ::testing::Values(
        PauseButtonCase{"ResumeGoesBackToPlay", u"resume", kScreenPlay, false, false, 0},
        PauseButtonCase{"CloseGoesBackToPlay", u"close", kScreenPlay, false, false, 0},
        PauseButtonCase{"OptionsOpenOverTheMenu", u"options", kScreenPauseMenu, true, false, 0},
        PauseButtonCase{"RestartAsksThenRestarts", u"restart", kScreenPauseMenu, true, true, kScreenPlay},
        PauseButtonCase{"LevelSelectAsksThenLeaves", u"levels", kScreenPauseMenu, true, true, kScreenLevelSelect},
        PauseButtonCase{"MainMenuAsksThenLeaves", u"mmenu", kScreenPauseMenu, true, true, kScreenMainMenu}),
    testing_support::RowName());

TEST_F(PauseMenuTest, AResumedLevelStaysPausedUntilThePlayerPressesPlay) {
  StartLevel(kNormalMode, 0, 1);
  OpenPauseMenu();
  ClickListButton(*Top<HUDIngameMenu>(), u"resume");
  // Resume leaves the game speed at 0; only the HUD's play button sets it to 1.
  EXPECT_EQ(map().gameSpeed, 0.0f);
  const KpButtonFrame* play = hud().findButton(u"play_btn");
  ASSERT_NE(play, nullptr);
  Click({play->x + play->width / 2.0f, play->y + play->height / 2.0f});
  EXPECT_EQ(map().gameSpeed, 1.0f);
}

struct BannerTextCase {
  const char* name;
  int episode;
  int levelIndex;
  int mode;
  const char16_t* episodeKey;
  const char16_t* number;
};

void PrintTo(const BannerTextCase& c, std::ostream* out) { *out << c.name; }

class LevelBannerTextTest : public PauseMenuTest, public ::testing::WithParamInterface<BannerTextCase> {};

// The banner reads episode, level and mode from the map. The level text is "level_d" plus a space
// and the 1-based number: index 3 gives "4", index 4 gives "5".
TEST_P(LevelBannerTextTest, NamesTheEpisodeAboveTheLevelCountedFromOne) {
  const BannerTextCase& c = GetParam();
  map().episodeIndex = c.episode;
  map().levelIndex = c.levelIndex;
  map().difficultyMode = c.mode;
  const HUDLevelName banner(map());
  EXPECT_EQ(banner.episodeText, Text(c.episodeKey));
  EXPECT_EQ(banner.levelText, Text(u"level_d") + u" " + c.number);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelBannerTextTest,
    ::testing::Values(BannerTextCase{"FourthOfTheFirstEpisode", 0, 3, kNormalMode, u"episode0", u"4"},
                      BannerTextCase{"HardcoreNamesTheNightRoad", 0, 0, kHardcoreMode, u"episodeHardcore0", u"1"},
                      BannerTextCase{"LastOfTheSecondEpisodeOnEasy", 1, 4, 0, u"episode1", u"5"}),
    testing_support::RowName());

TEST_F(PauseMenuTest, TheBannerFadesInHoldsAndFadesOutOnePhasePerUpdate) {
  HUDLevelName banner(map());
  EXPECT_FLOAT_EQ(banner.alpha(), 0.0f);
  // A quarter second gives alpha 0.5. The further 0.35 ends the fade-in and enters the hold with
  // the full 2.0 timer, dropping what was left over. Even 5.0 only moves it to the fade-out while
  // it stays open. Then 0.4 leaves alpha 0.2, and 0.2 more closes it.
  banner.update(0.25f);
  EXPECT_FLOAT_EQ(banner.alpha(), 0.5f);
  banner.update(0.35f);
  EXPECT_EQ(banner.bannerPhase, HUDLevelName::kHold);
  EXPECT_FLOAT_EQ(banner.timer, 2.0f) << "the rest of the step is not carried over";
  EXPECT_FLOAT_EQ(banner.alpha(), 1.0f);
  banner.update(5.0f);
  EXPECT_EQ(banner.bannerPhase, HUDLevelName::kFadeOut);
  EXPECT_TRUE(banner.isOpen);
  banner.update(0.4f);
  EXPECT_NEAR(banner.alpha(), 0.2f, 1e-5f);
  banner.update(0.2f);
  EXPECT_FALSE(banner.isOpen);
}

// Past the first hardcore level no tower is new: the banner comes at once.
TEST_F(PauseMenuTest, ALevelWithoutNewTowersStartsUnderItsBannerWhichGoesAfterThreeSeconds) {
  // A hardcore level past the first brings no new towers, so showLevelIntro puts up the banner at
  // once. It is still there at 2.9 seconds and gone at 3.1.
  StartLevel(kHardcoreMode, 0, 1);
  map().showLevelIntro();
  const auto* banner = dynamic_cast<const HUDLevelName*>(game().gameWindow()->banner());
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->episodeText, Text(u"episodeHardcore0"));
  Play(1.5f);
  SaveWindow("level_banner.png");
  Play(1.4f);
  EXPECT_NE(game().gameWindow()->banner(), nullptr);
  Play(0.2f);
  EXPECT_EQ(game().gameWindow()->banner(), nullptr);
}

TEST_F(PauseMenuTest, ALevelWithNewTowersShowsThemFirstAndTheBannerWaits) {
  // Normal level index 1 opens on the unlock cards, and the banner is not shown while they are up.
  map().difficultyMode = kNormalMode;
  map().levelIndex = 1;
  map().loadLevel();
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenUnlockMessage);
  EXPECT_EQ(game().gameWindow()->banner(), nullptr);
}

}  // namespace
