// The first episode of the campaign as a new player plays it, from a first
// start with no per-user folder, only through the game window's own mouse
// events: the name asked for, the tutorial on the first level, every level
// won by the build order it was balanced with, a result after each, new
// towers announced, an upgrade bought, and the second episode opened; then
// the game is opened again and everything is where the player left it.
// The world runs at double speed as fast as it can, drawn once a second of
// play: the software renderer takes longer to draw one frame than the world
// takes for a hundred.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "Game/Screens/HUDLevelResultWindow.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalInput.h"
#include "Game/Screens/HUDShopItem.h"
#include "Game/Screens/HUDShopWindow.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/World/KpWallet.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/MenuHand.h"

namespace screens_test {
namespace {

using testing_support::BuildStep;
using testing_support::CampaignBuildOrder;
using testing_support::DesignPoint;

constexpr int kFramesPerDraw = 60;
constexpr int kNormalMode = 1;
constexpr int kFirstEpisodeLevels = 5;
// The tutorial's lessons that ask for more than the build order does: the
// play button after the first tower, and a spell on the second level.
constexpr int kPressPlayLesson = 2;
constexpr int kSpellLesson = 8;
// Longer than any level of the first episode lasts at double speed.
constexpr float kMaxLevelSeconds = 900.0f;
// The result window grows in and counts its lines up.
constexpr float kResultSeconds = 4.0f;
// Long enough for the radial menu to open or close.
constexpr float kMenuSeconds = 0.3f;

class PlaythroughTest : public MenuScenario {
 protected:
  std::string StartProfile() const override { return {}; }

  void SetUp() override {
    MenuScenario::SetUp();
    game().SetFramesPerDraw(kFramesPerDraw);
  }

  PlayerProfile& profile() { return *map().profile; }
  KpTutorial* tutorial() { return KpTutorial::forRunningMap(); }
  bool LessonShown() { return tutorial() && tutorial()->isShown(); }
  bool LessonActive(int step) { return profile().getTutorialStepState(step) == TutorialStep::kActive; }

  // The main menu's "play": a player without a name is asked for one first.
  void PlayFromTheMainMenu() {
    const HUDMainMenu* menu = Top<HUDMainMenu>();
    ASSERT_NE(menu, nullptr);
    ClickListButton(*menu, u"play");
    Play(kFrameTime);
  }

  // The world's frames with the mouse on the map: the build order's steps as
  // soon as they are due and paid, the tutorial's lessons as they come, and
  // double speed whenever no lesson holds the game.
  void PlayToTheEnd(const CampaignBuildOrder& order) {
    testing_support::BuildOrderPlayer player(level(), order.steps, [this](const BuildStep& step) {
      return Take(step) ? testing_support::StepTaking::kTaken : testing_support::StepTaking::kRefused;
    });
    const long frames = static_cast<long>(kMaxLevelSeconds / kFrameTime);
    for (long frame = 0; frame < frames && !level().ended(); ++frame) {
      FollowTheLesson();
      player.play();
      ASSERT_FALSE(player.refusedStep()) << order.name << " refused step " << *player.refusedStep();
      if (!LessonShown() && map().gameSpeed != 2.0f && map().screenState == kScreenPlay)
        ClickNamed(hud(), u"speed_btn");
      Play(kFrameTime);
    }
    ASSERT_TRUE(level().won()) << order.name << " after " << player.stepsTaken() << " steps";
    Play(kResultSeconds);
  }

  // The lessons that wait for something besides towers.
  void FollowTheLesson() {
    if (!LessonShown()) return;
    if (LessonActive(kPressPlayLesson)) {
      ClickNamed(hud(), u"play_btn");
    } else if (LessonActive(kSpellLesson)) {
      const HUDSpellButton& flare = *hud().spellButtons.at(0);
      Click({flare.x, flare.y});
      Click(kAnywhere);
    }
  }

  // One step by the mouse: the spot, then the menu's item. The tutorial's
  // own gifts pay the money and the gems that the first level's order counts
  // on.
  bool Take(const BuildStep& step) {
    if (step.kind == BuildStep::kGift || step.kind == BuildStep::kEmberGift) return true;
    Click(testing_support::SpotPoint(map(), step.spot));
    Play(kMenuSeconds);
    const KpMenuItem* choice = map().towerMenu ? testing_support::MenuItemFor(*map().towerMenu, step) : nullptr;
    const std::optional<DesignPoint> item = choice ? testing_support::MenuItemPoint(map(), choice->id) : std::nullopt;
    if (!item) return false;
    Click(*item);
    Play(kMenuSeconds);
    return testing_support::StepDone(level(), step);
  }

  // The result over the won level: its stars are the stored ones.
  void ExpectTheResult(int levelIndex) {
    ASSERT_EQ(map().screenState, kScreenLevelWon) << "level " << levelIndex;
    ASSERT_NE(dynamic_cast<HUDLevelResultWindow*>(hud().topWindow()), nullptr);
    const int stars = profile().getLevelResult(0, levelIndex, kNormalMode).stars;
    EXPECT_GE(stars, 1) << "level " << levelIndex;
    int shown = 0;
    for (const auto& image : hud().topWindow()->images)
      if (image->visible && (image->name == u"star0" || image->name == u"star1" || image->name == u"star2")) ++shown;
    EXPECT_EQ(shown, stars) << "level " << levelIndex;
  }

  // The first step the shop sells, bought with its buy button.
  void BuyTheFirstUpgrade(HUDShopWindow& shop) {
    ASSERT_FALSE(shop.plates.empty());
    const HUDShopItem& plate = *shop.plates.front();
    const int gems = map().wallet->gems;
    const math::Point3 at = plate.plate->GetPosition();
    const math::Point3 button = plate.buyButton->GetPosition();
    Click({at.x + button.x, at.y + shop.list->GetPosition().y + button.y});
    Play(kFrameTime);
    boughtUpgrade_ = plate.upgradeId;
    EXPECT_EQ(profile().getStoredUpgradeLevel(boughtUpgrade_), 0) << "its first step";
    EXPECT_LT(map().wallet->gems, gems);
    EXPECT_EQ(profile().getGems(), map().wallet->gems);
  }

  void Picture(const std::string& name) { SaveWindow("playthrough_" + name + ".png"); }

  int boughtUpgrade_ = -1;
};

TEST_F(PlaythroughTest, ANewPlayerWinsTheFirstEpisodeAndFindsItAllAgainNextTime) {
  // A first start: the logos, then "play" asks the new player's name.
  ClickThroughTheLogos();
  Play(kFrameTime);
  PlayFromTheMainMenu();
  const HUDModalInput* name = Top<HUDModalInput>();
  ASSERT_NE(name, nullptr) << "a new player is asked their name first";
  ClickListButton(*name, u"ok");
  Play(kFrameTime);
  const base::WString playerName = profile().getDisplayName();
  ASSERT_FALSE(playerName.empty());
  ASSERT_TRUE(profile().isTutorialAvailable());

  // The first episode's levels, on the normal difficulty.
  const HUDEpisodeSelectIOS* episodes = Top<HUDEpisodeSelectIOS>();
  ASSERT_NE(episodes, nullptr);
  ClickNamed(*episodes, u"play");
  HUDLevelSelect* levels = Top<HUDLevelSelect>();
  ASSERT_NE(levels, nullptr);
  const HUDTab& normal = *levels->tabBar->tabs.at(kNormalMode);
  Click({normal.root->GetPosition().x, normal.root->GetPosition().y - static_cast<float>(normal.height / 2)});
  Play(kFrameTime);
  ASSERT_EQ(map().difficultyMode, kNormalMode);
  const HUDLevelPlate& first = *levels->plates.front();
  Click({static_cast<float>(first.left + first.width / 2), static_cast<float>(first.top + first.height / 2)});
  Play(kFrameTime);

  // Every level: its new towers announced, then played to its result; the
  // result's "done" leads to the shop, whose way on is the next level.
  const auto& orders = testing_support::CampaignBuildOrders();
  for (int levelIndex = 0; levelIndex < kFirstEpisodeLevels; ++levelIndex) {
    SCOPED_TRACE("level " + std::to_string(levelIndex + 1));
    ASSERT_EQ(map().episodeIndex, 0);
    ASSERT_EQ(map().levelIndex, levelIndex);
    if (map().screenState == kScreenUnlockMessage) Picture("unlock_" + std::to_string(levelIndex + 1));
    ReadTheCards();
    if (levelIndex == 0) {
      ASSERT_TRUE(LessonShown()) << "the tutorial starts on the first level";
      Picture("tutorial");
    }
    PlayToTheEnd(orders.at(static_cast<std::size_t>(levelIndex)));
    ExpectTheResult(levelIndex);
    if (levelIndex == 0) {
      // The result counts its lines up as it is drawn, so the picture waits
      // for a count drawn frame by frame.
      game().SetFramesPerDraw(1);
      Play(kResultSeconds);
      game().SetFramesPerDraw(kFramesPerDraw);
      Picture("result_1");
    }
    ClickNamed(*hud().topWindow(), u"done");
    HUDShopWindow* shop = Top<HUDShopWindow>();
    ASSERT_NE(shop, nullptr);
    if (levelIndex == 0) {
      BuyTheFirstUpgrade(*shop);
      Picture("shop");
    }
    ClickNamed(*shop, u"return_ac");
  }
  for (int step : {0, 1, 2, 3, 4, 5, 51, 6, 7, 8})
    EXPECT_EQ(profile().getTutorialStepState(step), TutorialStep::kDone) << "lesson " << step;

  // After the last level the episodes, where the second one is open now.
  ASSERT_EQ(map().screenState, kScreenEpisodes);
  auto openTheSecondEpisode = [this] {
    const HUDEpisodeSelectIOS* row = Top<HUDEpisodeSelectIOS>();
    ASSERT_NE(row, nullptr);
    ClickNamed(*row, u"arrow_right");
    Play(1.0f);
    ASSERT_EQ(row->carousel().current(), 1);
    Picture("episodes");
    ClickNamed(*row, u"play");
    ASSERT_EQ(map().screenState, kScreenLevelSelect) << "the second episode is open";
    EXPECT_EQ(map().episodeIndex, 1);
  };
  openTheSecondEpisode();

  // The game opened again finds the player, their stars, their upgrade and
  // their finished lessons.
  RestartGame();
  game().SetFramesPerDraw(kFramesPerDraw);
  Deliver(8);
  EXPECT_EQ(profile().getDisplayName(), playerName);
  for (int levelIndex = 0; levelIndex < kFirstEpisodeLevels; ++levelIndex)
    EXPECT_GE(profile().getLevelResult(0, levelIndex, kNormalMode).stars, 1) << "level " << levelIndex + 1;
  EXPECT_EQ(profile().getGems(), map().wallet->gems);
  EXPECT_EQ(profile().getStoredUpgradeLevel(boughtUpgrade_), 0);
  EXPECT_EQ(profile().getTutorialStepState(kSpellLesson), TutorialStep::kDone);
  ClickThroughTheLogos();
  Play(kFrameTime);
  PlayFromTheMainMenu();
  ASSERT_EQ(map().screenState, kScreenEpisodes) << "no name is asked again";
  openTheSecondEpisode();
}

}  // namespace
}  // namespace screens_test
