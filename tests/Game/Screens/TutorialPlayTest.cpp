// The tutorial of the campaign as a new player meets it on the first levels,
// played with the mouse through the game window: every lesson's page comes,
// waits for the action it teaches and goes, and the lessons never come back
// once learnt or skipped. Pictures of the pages are kept in the build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "Core/Base/MathRandom.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Render/Image.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalInput.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/Screens/TutorialButton.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveHints.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/WindowPicture.h"

namespace screens_test {
namespace {

using testing_support::DesignPoint;

constexpr int kDone = TutorialStep::kDone;
constexpr int kActive = TutorialStep::kActive;
constexpr int kWickPost = 10000;
// The Wick Post II, by its level id among the tiers.
constexpr int kSecondTier = 1;
constexpr int kBuyItem = 1;
// Spots of level 1-1 in file order: the first post, the town gate, the
// dark post.
constexpr int kFirstPost = 0;
constexpr int kGatePost = 2;
constexpr int kDarkPost = 4;
// Game seconds a wave of level 1-1 takes at most to come and go.
constexpr float kWaveSeconds = 240.0f;
// The targets of the pages' arrows, by the circles they show: a plinth, a
// speed button, the wave's face, a spell's socket.
constexpr float kPlinthRadius = 38.0f;
constexpr float kSpeedButtonRadius = 28.0f;
constexpr float kWaveFaceRadius = 24.0f;
constexpr float kSpellRadius = 35.0f;
// An arrow's tip may touch its target's rim, and ends at most this far
// short of it.
constexpr float kTipOverlap = 6.0f;
constexpr float kTipReach = 16.0f;

class TutorialPlayTest : public MenuScenario {
 protected:
  // A first start with no per-user folder: past the logos, "play" asks the
  // new player's name, and the name the field offers is taken. Their
  // tutorial is on.
  void SetUp() override {
    MenuScenario::SetUp();
    ClickThroughTheLogos();
    Play(kFrameTime);
    const HUDMainMenu* menu = Top<HUDMainMenu>();
    ASSERT_NE(menu, nullptr);
    ClickListButton(*menu, u"play");
    Play(kFrameTime);
    const HUDModalInput* name = Top<HUDModalInput>();
    ASSERT_NE(name, nullptr) << "a new player is asked their name first";
    ClickListButton(*name, u"ok");
    Play(kFrameTime);
    ASSERT_EQ(map().screenState, kScreenEpisodes);
    ASSERT_FALSE(profile().getDisplayName().empty());
  }

  PlayerProfile& profile() { return *map().profile; }
  KpTutorial& tutorial() { return *KpTutorial::instance(); }
  int StateOf(int step) { return profile().getTutorialStepState(step); }
  void Settle() { Play(0.3f); }

  // A level of the first episode from its start, the same every run, its
  // cards answered with the mouse.
  void StartLevel(int level) {
    map().episodeIndex = 0;
    map().levelIndex = level;
    math::Random(1);
    map().loadLevel();
    Play(kFrameTime);
    ReadTheCards();
  }

  DesignPoint SpotPoint(int spot) { return testing_support::SpotPoint(map(), spot); }
  DesignPoint ItemPoint(int id) {
    const std::optional<DesignPoint> point = testing_support::MenuItemPoint(map(), id);
    if (!point) ADD_FAILURE() << "no menu offers item " << id;
    return point.value_or(DesignPoint{});
  }
  void Choose(int spot, int item) {
    Click(SpotPoint(spot));
    Settle();
    Click(ItemPoint(item));
    Settle();
  }
  DesignPoint SkipPoint() {
    const TutorialButton* button = tutorial().skipButton();
    if (!button) return {};
    return {button->GetPosition().x, button->GetPosition().y};
  }
  HUDConfirmTutorialCancelDialog* Confirmation() {
    return dynamic_cast<HUDConfirmTutorialCancelDialog*>(game().gameWindow()->modalOverlay());
  }
  void ClickDialogButton(const HUDModalDialog& dialog, std::size_t index) {
    const HUDButtonOver& button = *dialog.buttonList.at(index);
    const KpFrameEntry& frame = *button.normalFrame;
    Click({frame.x + button.shiftX + frame.width / 2.0f, frame.y + frame.height / 2.0f});
    Play(kFrameTime);
  }
  // The world runs without drawing until the step starts.
  void PlayUntilActive(int step) {
    ASSERT_TRUE(level().runUntil([&] { return StateOf(step) == kActive; }, kWaveSeconds)) << "step " << step;
    Play(kFrameTime);
  }
  void ExpectLesson(int step, bool paused) {
    EXPECT_EQ(StateOf(step), kActive) << "step " << step;
    EXPECT_TRUE(tutorial().isShown()) << "step " << step;
    if (paused) {
      EXPECT_EQ(map().gameSpeed, 0.0f) << "step " << step;
    }
  }
  // The page's picture kept, and its panel clear of every post of the
  // level, built on or not, and inside what every display shows.
  void Picture(int step) {
    Play(0.5f);
    SaveWindow("tutorial_t" + std::to_string(step) + ".png");
    ASSERT_FALSE(tutorial().imageLayers().empty()) << "step " << step;
    const layer::ImageLayer& panel = *tutorial().imageLayers().front();
    ASSERT_NE(panel.GetImage(), nullptr);
    const float left = panel.GetPosition().x, top = panel.GetPosition().y;
    const float right = left + static_cast<float>(panel.GetImage()->GetWidth());
    const float bottom = top + static_cast<float>(panel.GetImage()->GetHeight());
    EXPECT_TRUE(left >= 0.0f && right <= 1024.0f) << "step " << step << "'s panel leaves the square display";
    const int spots = static_cast<int>(map().mapImages->spotFrames().size());
    for (int spot = 0; spot < spots; ++spot) {
      const testing_support::TowerPlace tower = testing_support::TowerPlaceOf(map(), spot);
      EXPECT_FALSE(left < tower.right && tower.left < right && top < tower.bottom && tower.top < bottom)
          << "step " << step << "'s panel covers the post of spot " << spot;
    }
  }
  // How far the nearest pixel the page's pictures add to the window lies
  // outside the circle round the target: they are hidden for one frame to
  // see what they cover.
  float PageGapTo(DesignPoint centre, float radius) {
    const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
    for (const auto& picture : tutorial().imageLayers()) picture->SetVisible(false);
    const testing_support::WindowPicture under = testing_support::CaptureGameWindow(game());
    for (const auto& picture : tutorial().imageLayers()) picture->SetVisible(true);
    const framework::ScreenLayout& layout = game().GetLayout();
    float nearest = std::numeric_limits<float>::max();
    for (int py = 0; py < shown.height; ++py) {
      for (int px = 0; px < shown.width; ++px) {
        const std::size_t i =
            static_cast<std::size_t>(py) * static_cast<std::size_t>(shown.width) + static_cast<std::size_t>(px);
        if (shown.pixels[i] == under.pixels[i]) continue;
        const float x = (static_cast<float>(px) + layout.designOffsetX) * layout.designScaleX;
        const float y = (static_cast<float>(py) + layout.designOffsetY) * layout.designScaleY;
        nearest = std::min(nearest, std::hypot(x - centre.x, y - centre.y));
      }
    }
    return nearest - radius;
  }
  void ExpectArrowAt(int step, DesignPoint target, float radius) {
    const float gap = PageGapTo(target, radius);
    EXPECT_GE(gap, -kTipOverlap) << "step " << step << "'s page covers what its arrow points at";
    EXPECT_LE(gap, kTipReach) << "step " << step << "'s arrow ends short of or beside what it points at";
  }
  DesignPoint ButtonPoint(const char16_t* name) {
    const KpButtonFrame* button = hud().findButton(name);
    if (!button) return {};
    return {button->x + button->width / 2.0f, button->y + button->height / 2.0f};
  }
};

TEST_F(TutorialPlayTest, TheFirstLevelsTeachEveryLessonOnceAndNeverAgain) {
  StartLevel(0);
  ExpectLesson(0, true);
  EXPECT_EQ(map().tutorialSpot, 0);
  Picture(0);
  ExpectArrowAt(0, SpotPoint(kFirstPost), kPlinthRadius);

  // Only the first post answers.
  Click(SpotPoint(kGatePost));
  Settle();
  EXPECT_FALSE(map().towerMenu && map().towerMenu->isOpen);
  Click(SpotPoint(kFirstPost));
  Settle();
  EXPECT_EQ(StateOf(0), kDone);
  ExpectLesson(1, true);
  Picture(1);
  ExpectArrowAt(1, ItemPoint(kWickPost), KpTowerMenu::kItemHitRadius);

  Click(ItemPoint(kWickPost));
  Settle();
  EXPECT_EQ(StateOf(1), kDone);
  ExpectLesson(2, true);
  EXPECT_EQ(hud().blockUiLevel, 1) << "play may be pressed, fast not";
  Picture(2);
  ExpectArrowAt(2, ButtonPoint(u"play_btn"), kSpeedButtonRadius);

  ClickNamed(hud(), u"play_btn");
  EXPECT_EQ(map().gameSpeed, 1.0f);
  EXPECT_EQ(StateOf(2), kDone);
  ExpectLesson(3, false);
  ASSERT_FALSE(map().waveHints->hints().empty()) << "the horn the page points at";
  Picture(3);
  const KpFrameEntry& horn = *map().waveHints->hints().front();
  ExpectArrowAt(3, {horn.x + horn.width / 2.0f, horn.y + horn.height / 2.0f}, kWaveFaceRadius);
  Click({horn.x + horn.width / 2.0f, horn.y + horn.height / 2.0f});
  ASSERT_TRUE(level().runUntil([&] { return StateOf(3) == kDone; }, kWaveSeconds));
  EXPECT_FALSE(tutorial().isShown());

  PlayUntilActive(4);
  ExpectLesson(4, true);
  Picture(4);
  ExpectArrowAt(4, SpotPoint(kGatePost), kPlinthRadius);
  Choose(kGatePost, kWickPost);
  EXPECT_EQ(StateOf(4), kDone);
  EXPECT_EQ(map().gameSpeed, 1.0f);

  PlayUntilActive(5);
  ExpectLesson(5, true);
  Picture(5);
  ExpectArrowAt(5, SpotPoint(kDarkPost), kPlinthRadius);
  Choose(kDarkPost, kBuyItem);
  EXPECT_EQ(StateOf(5), kDone);
  ExpectLesson(51, true);
  Picture(51);
  ExpectArrowAt(51, SpotPoint(kDarkPost), kPlinthRadius);
  Choose(kDarkPost, kWickPost);
  EXPECT_EQ(StateOf(51), kDone);

  PlayUntilActive(6);
  ExpectLesson(6, true);
  Picture(6);
  Click(SpotPoint(kGatePost));
  Settle();
  EXPECT_EQ(StateOf(6), kDone);
  ExpectLesson(7, true);
  Picture(7);
  const int gems = map().wallet->gems;
  Click(ItemPoint(kSecondTier));
  Settle();
  EXPECT_EQ(StateOf(7), kDone);
  EXPECT_FALSE(tutorial().isShown());
  EXPECT_EQ(map().wallet->gems, gems + 10);
  EXPECT_EQ(hud().blockUiLevel, 0);
  EXPECT_EQ(hud().blockShop, 0);
  EXPECT_EQ(map().gameSpeed, 1.0f);

  // The next level teaches the spells once its first wave is on the road.
  StartLevel(1);
  PlayUntilActive(8);
  ExpectLesson(8, true);
  Picture(8);
  const HUDSpellButton& flare = *hud().spellButtons.at(0);
  ExpectArrowAt(8, {flare.x, flare.y}, kSpellRadius);
  Click({flare.x, flare.y});
  Click(kAnywhere);
  EXPECT_EQ(StateOf(8), kDone);
  EXPECT_FALSE(tutorial().isShown());
  EXPECT_EQ(map().gameSpeed, 1.0f);

  // The same player opens the game again and plays the first level anew.
  RestartGame();
  Deliver(8);
  ASSERT_TRUE(profile().isTutorialAvailable()) << "the same player's profile";
  StartLevel(0);
  Play(kFrameTime);
  EXPECT_FALSE(tutorial().isShown());
  EXPECT_EQ(map().gameSpeed, 1.0f);
  EXPECT_EQ(map().tutorialSpot, -1);
}

// A player who opens the menus of their towers before they are asked to
// never meets the upgrade lesson out of place, and is never left paused.
TEST_F(TutorialPlayTest, TowersClickedOutOfTurnLeaveTheLessonsPlayable) {
  StartLevel(0);
  Choose(kFirstPost, kWickPost);
  // An upgrade while the lesson holds the game tells what it brought, and
  // its words go while the page still waits.
  Choose(kFirstPost, kSecondTier);
  ASSERT_FALSE(map().popups->popups().empty()) << "the upgrade's words";
  Play(3.0f);
  ExpectLesson(2, true);
  EXPECT_TRUE(map().popups->popups().empty());
  ClickNamed(hud(), u"play_btn");
  ASSERT_EQ(StateOf(3), kActive);

  // Only the tower by the gate is the upgrade lesson's.
  Click(SpotPoint(kFirstPost));
  Settle();
  ASSERT_TRUE(map().towerMenu && map().towerMenu->isOpen);
  EXPECT_EQ(StateOf(7), 0);
  ExpectLesson(3, false);
  Click(SpotPoint(kFirstPost));
  Settle();

  const KpFrameEntry& horn = *map().waveHints->hints().front();
  Click({horn.x + horn.width / 2.0f, horn.y + horn.height / 2.0f});
  PlayUntilActive(4);
  Choose(kGatePost, kWickPost);
  ASSERT_EQ(StateOf(4), kDone);

  // The gate's tower clicked early starts the upgrade lesson at once, and
  // the lesson that would send the player to it is spent.
  Click(SpotPoint(kGatePost));
  Settle();
  ExpectLesson(7, false);
  EXPECT_EQ(StateOf(6), kDone);
  Click(SpotPoint(kGatePost));
  Settle();

  PlayUntilActive(5);
  Choose(kDarkPost, kBuyItem);
  Choose(kDarkPost, kWickPost);
  ASSERT_EQ(StateOf(51), kDone);
  ASSERT_TRUE(level().runUntil([&] { return level().finishedGroups() >= 3; }, 3 * kWaveSeconds));
  Play(kFrameTime);
  EXPECT_EQ(map().gameSpeed, 1.0f) << "no lesson holds the game";
  EXPECT_EQ(hud().blockUiLevel, 0);

  const int gems = map().wallet->gems;
  map().wallet->addMoney(1000);
  Choose(kGatePost, kSecondTier);
  EXPECT_EQ(StateOf(7), kDone);
  EXPECT_EQ(map().wallet->gems, gems + 10);
  EXPECT_EQ(hud().blockShop, 0);
  EXPECT_EQ(map().gameSpeed, 1.0f);
}

// A level left in the middle of its first lesson leaves nothing held: the
// lesson had blocked the shop, the interface and every spot but one.
TEST_F(TutorialPlayTest, ALevelLeftMidLessonLeavesTheScreensFree) {
  StartLevel(0);
  ExpectLesson(0, true);
  ASSERT_NE(hud().blockShop, 0);
  map().openPauseMenu();
  Play(kFrameTime);
  map().onMessageBoxCommand(u"mmenu");
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenMainMenu);
  EXPECT_EQ(hud().blockShop, 0);
  EXPECT_EQ(hud().blockUiLevel, 0);
  EXPECT_EQ(map().tutorialSpot, -1);
}

TEST_F(TutorialPlayTest, TheSkipAsksFirstAndThenEndsTheTutorialForGood) {
  StartLevel(0);
  ASSERT_TRUE(tutorial().isShown());
  Click(SkipPoint());
  HUDConfirmTutorialCancelDialog* confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  EXPECT_FALSE(tutorial().isShown()) << "the page waits for the answer";
  SaveWindow("tutorial_skip_confirm.png");

  ClickDialogButton(*confirmation, 0);
  EXPECT_EQ(Confirmation(), nullptr);
  EXPECT_TRUE(tutorial().isShown());
  EXPECT_TRUE(tutorial().isEnabled());

  Click(SkipPoint());
  confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  ClickDialogButton(*confirmation, 1);
  EXPECT_FALSE(tutorial().isEnabled());
  EXPECT_FALSE(tutorial().isShown());
  EXPECT_EQ(map().tutorialSpot, -1);
  EXPECT_EQ(hud().blockUiLevel, 0);
  // The world the first lesson held plays on, and the play button shows it.
  EXPECT_EQ(map().gameSpeed, 1.0f);
  const KpButtonFrame* playing = hud().findButton(u"play_btn_ac");
  ASSERT_NE(playing, nullptr);
  EXPECT_TRUE(playing->visible);

  RestartGame();
  Deliver(8);
  EXPECT_FALSE(profile().isTutorialAvailable()) << "kept in the saved profile";
  StartLevel(0);
  EXPECT_FALSE(tutorial().isShown());
  EXPECT_EQ(map().gameSpeed, 1.0f);
}

}  // namespace
}  // namespace screens_test
