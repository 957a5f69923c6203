// The tower menus players misread, opened as a player opens them, with a
// click on the plinth or the tower: 1-5's plinth under the top road on
// Easy, a Wick Post raised to its second tier beside two others on Hard
// 2-1, and a Lamp Mortar in Hardcore 1-2's bottom right corner. Each keeps
// the rules that never give way, and is kept as a picture for a person to
// look at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/DifficultyMode.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpSpot.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpWallet.h"
#include "tests/Game/Screens/ScreenResolutions.h"
#include "tests/Game/Screens/TowerMenuRules.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/WindowPicture.h"

namespace screens_test {
namespace {

constexpr int kEasy = 0;
constexpr int kNormal = 1;
constexpr int kHard = 2;
constexpr int kWickPost = 10000;
constexpr int kWickPostSecondTier = 1;
constexpr int kLampMortar = 30000;
constexpr int kWatchLantern = 40000;
// Where the level's banner names the level, in design units, and more white
// pixels than a map shows there.
constexpr float kBannerLeft = 160.0f;
constexpr float kBannerRight = 860.0f;
constexpr float kBannerTop = 320.0f;
constexpr float kBannerBottom = 390.0f;
constexpr int kSomeLetters = 200;

struct MetCase {
  const char* name;
  int mode;
  int episode;
  int level;
  int spot;
  // Built on the spot before its menu opens, none for a build menu.
  int tower = 0;
  // The tier the tower is raised to, 0 for none.
  int tier = 0;
  // Spots that hold a tower of the same line.
  std::vector<int> neighbours = {};
};

const MetCase kMetCases[] = {
    {"easy_1-5_top_plinth", kEasy, 0, 4, 5},
    {"hard_2-1_second_tier_wick_post", kHard, 1, 0, 6, kWickPost, kWickPostSecondTier, {0, 3}},
    {"hardcore_1-2_lamp_mortar", kHardcoreMode, 0, 1, 7, kLampMortar},
    {"hardcore_1-2_wick_post_by_the_wave_face", kHardcoreMode, 0, 1, 0, kWickPost},
    {"hardcore_1-1_watch_lantern", kHardcoreMode, 0, 0, 1, kWatchLantern},
    {"hardcore_2-2_watch_lantern", kHardcoreMode, 1, 1, 8, kWatchLantern},
    {"normal_2-1_wick_post_among_towers", kNormal, 1, 0, 7, kWickPost, 0, {0, 1, 2, 3, 4, 5, 6}},
};

class TowerMenusPlayersMetTest : public DisplayScenario {};

TEST_P(TowerMenusPlayersMetTest, AsAPlayerOpensThem) {
  for (const MetCase& c : kMetCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(level().loadCampaignLevel(c.mode, c.episode, c.level));
    map().wallet->addMoney(100000);
    map().wallet->gems = 1000;
    // A plinth for sale is bought first.
    const auto build = [&](int spot) {
      const KpSpot* record = map().mapImages->spotFrames().at(static_cast<std::size_t>(spot))->spot;
      if (record && !record->open) {
        ASSERT_TRUE(level().buySpot(spot)) << spot;
      }
      ASSERT_NE(level().build(spot, c.tower), nullptr) << spot;
    };
    for (const int spot : c.neighbours) build(spot);
    if (c.tower != 0) build(c.spot);
    if (c.tier != 0) {
      ASSERT_TRUE(level().upgrade(c.spot, c.tower + c.tier));
    }
    // The towers stand at rest, faded in.
    Play(1.0f);
    Click(testing_support::SpotPoint(map(), c.spot));
    Play(KpTowerMenu::kPhaseSeconds * 2.0f);
    ASSERT_NE(map().towerMenu, nullptr);
    EXPECT_EQ(map().towerMenu->phase, KpTowerMenu::kOpen);
    SaveWindow(GetParam().FilePrefix() + "menu_" + c.name + ".png");
    // Each rule that never gives way holds.
    const MenuMeasures measures = MeasureMenu(ReadDrawnMenu(map(), *map().towerMenu),
                                              SceneOf(map(), *map().towerMenu, HudBoxesAndRows(*map().hud)));
    for (std::size_t rule = 0; rule < kMenuRules; ++rule) {
      if (kMenuRuleRows[rule].mayGiveWay) continue;
      EXPECT_TRUE(Keeps(static_cast<MenuRule>(rule), measures.values[rule]))
          << kMenuRuleRows[rule].name << " " << measures.values[rule] << ": " << measures.what[rule];
    }
    map().towerMenu.reset();
  }
}

// The level's banner hides while a tower menu is open, over whose choices
// and prices it would lie, and shows again once the menu has gone.
TEST_P(TowerMenusPlayersMetTest, TheLevelsBannerHidesWhileATowerMenuIsOpen) {
  ASSERT_TRUE(level().loadCampaignLevel(kEasy, 0, 4));
  // The white of the banner's letters across the screen's middle, under the
  // menu of the plinth under the top road.
  const auto bannerWhite = [&] {
    const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
    int white = 0;
    for (float y = kBannerTop; y < kBannerBottom; y += 2.0f)
      for (float x = kBannerLeft; x < kBannerRight; x += 2.0f)
        white += (shown.pixels[shown.indexOf(x, y)] & 0xF0F0F0u) == 0xF0F0F0u;
    return white;
  };
  // The banner fades on.
  Play(1.0f);
  ASSERT_NE(game().gameWindow()->banner(), nullptr);
  EXPECT_GT(bannerWhite(), kSomeLetters) << "the banner shows";
  Click(testing_support::SpotPoint(map(), 5));
  ASSERT_NE(map().towerMenu, nullptr);
  EXPECT_EQ(bannerWhite(), 0) << "the banner hides under the open menu";
  map().towerMenu.reset();
  EXPECT_GT(bannerWhite(), kSomeLetters) << "the banner shows again";
}

INSTANTIATE_TEST_SUITE_P(Displays, TowerMenusPlayersMetTest, ::testing::ValuesIn(kScreenResolutions),
                         testing_support::RowName());

}  // namespace
}  // namespace screens_test
