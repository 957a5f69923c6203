#pragma once

// A new player's first start, played with the mouse through the game window
// up to the levels where the tutorial teaches, with what the pages show and
// point at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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

using testing_support::DesignPoint;

inline constexpr int kDone = TutorialStep::kDone;
inline constexpr int kActive = TutorialStep::kActive;
inline constexpr int kWickPost = 10000;
// The Wick Post II, by its level id among the tiers.
inline constexpr int kSecondTier = 1;
inline constexpr int kBuyItem = 1;
// Spots of level 1-1 in file order: the first post, the town gate, the
// dark post.
inline constexpr int kFirstPost = 0;
inline constexpr int kGatePost = 2;
inline constexpr int kDarkPost = 4;
// Game seconds a wave of level 1-1 takes at most to come and go.
inline constexpr float kWaveSeconds = 240.0f;
// The targets of the pages' arrows, by the circles they show: a plinth, a
// speed button, the wave's face, a spell's socket.
inline constexpr float kPlinthRadius = 38.0f;
inline constexpr float kSpeedButtonRadius = 28.0f;
inline constexpr float kWaveFaceRadius = 24.0f;
inline constexpr float kSpellRadius = 35.0f;
// An arrow's tip may touch its target's rim, and ends at most this far
// short of it.
inline constexpr float kTipOverlap = 6.0f;
inline constexpr float kTipReach = 16.0f;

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
  // The page's picture kept, named by the step and what else it shows, and
  // its panel clear of every post of the level, built on or not, and inside
  // what every display shows.
  void Picture(int step, const std::string& showing = "") {
    Play(0.5f);
    SaveWindow("tutorial_t" + std::to_string(step) + showing + ".png");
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
  // The design points where the page's pictures change the window: they are
  // hidden for one frame to see what they cover.
  std::vector<DesignPoint> PagePixels() {
    const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
    for (const auto& picture : tutorial().imageLayers()) picture->SetVisible(false);
    const testing_support::WindowPicture under = testing_support::CaptureGameWindow(game());
    for (const auto& picture : tutorial().imageLayers()) picture->SetVisible(true);
    const framework::ScreenLayout& layout = game().GetLayout();
    std::vector<DesignPoint> points;
    for (int py = 0; py < shown.height; ++py) {
      for (int px = 0; px < shown.width; ++px) {
        const std::size_t i =
            static_cast<std::size_t>(py) * static_cast<std::size_t>(shown.width) + static_cast<std::size_t>(px);
        if (shown.pixels[i] == under.pixels[i]) continue;
        points.push_back({(static_cast<float>(px) + layout.designOffsetX) * layout.designScaleX,
                          (static_cast<float>(py) + layout.designOffsetY) * layout.designScaleY});
      }
    }
    return points;
  }
  // How far the nearest pixel the page's pictures add to the window lies
  // outside the circle round the target.
  float PageGapTo(DesignPoint centre, float radius) {
    float nearest = std::numeric_limits<float>::max();
    for (const DesignPoint& point : PagePixels())
      nearest = std::min(nearest, std::hypot(point.x - centre.x, point.y - centre.y));
    return nearest - radius;
  }
  // A page pointing into the open menu leaves its prices and ability marks to
  // be read: not a pixel of its pictures lies over them, wherever the menu
  // has laid them out.
  void ExpectPageClearOfTheMenusWords(int step) {
    ASSERT_TRUE(map().towerMenu) << "step " << step;
    const KpTowerMenu& menu = *map().towerMenu;
    std::vector<MenuBox> words;
    for (const auto& item : menu.items) {
      if (const std::optional<MenuBox> price = menu.priceBoxAt(*item, menu.ringRadius())) words.push_back(*price);
      const std::vector<MenuBox> marks = menu.markBoxesAt(*item, menu.ringRadius());
      words.insert(words.end(), marks.begin(), marks.end());
    }
    ASSERT_FALSE(words.empty()) << "step " << step;
    int over = 0;
    for (const DesignPoint& point : PagePixels())
      for (const MenuBox& box : words) {
        const DesignPoint topLeft = testing_support::DesignOf(map(), box.left, box.top);
        const DesignPoint bottomRight = testing_support::DesignOf(map(), box.right, box.bottom);
        over += point.x >= topLeft.x && point.x <= bottomRight.x && point.y >= topLeft.y && point.y <= bottomRight.y;
      }
    EXPECT_EQ(over, 0) << "step " << step << "'s page covers a price or a mark of the menu it points into";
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

}  // namespace screens_test
