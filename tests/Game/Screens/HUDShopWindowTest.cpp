// The upgrade shop in the running game, played with the mouse: its plates
// sell upgrade steps for gems and the towers of the next level feel them,
// its tabs switch the sections, its long lists scroll by the wheel, the
// arrows and the slider, the reset gives every gem back, and the tutorial
// can hold it shut.

#include "Game/Screens/HUDShopWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/TextLayer.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/LevelResult.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/UpgradeList.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTutorial.h"
#include "Game/ScreenReturnMarkers.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Game/Screens/ScreenLayers.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/ShopBuyButton.h"
#include "tests/Support/SyntheticEvents.h"
#include "tests/Support/TabCentre.h"

namespace {

using testing_support::BuyButton;
using testing_support::DesignPoint;

constexpr int kWicks = 1;
constexpr int kCannons = 2;
constexpr int kWickPost = 10000;
// The wick line's three steps cost 5, 10 and 20 gems.
constexpr int kWickSteps = 35;
constexpr float kTooDearGreen = 0.44f;

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

class ShopScenario : public screens_test::MenuScenario {
 protected:
  void SetUp() override {
    MenuScenario::SetUp();
    std::filesystem::create_directories(testFolder_ / "screens");
  }

  PlayerProfile& profile() { return *map().profile; }
  int Gems() { return map().wallet->gems; }
  void SetGems(int gems) { map().wallet->addGems(gems - Gems()); }
  int Level(int upgrade) { return profile().getStoredUpgradeLevel(upgrade); }

  // Stars on the first two levels open the first two tower lines and the
  // first spell.
  void PlayTheFirstTwoLevels() {
    LevelResult result;
    result.stars = 3;
    for (int level : {0, 1}) profile().storeLevelResult(0, level, profile().getMode(), result);
  }

  HUDShopWindow& Shop() {
    HUDShopWindow* shop = Top<HUDShopWindow>();
    EXPECT_NE(shop, nullptr) << "the shop is not on top";
    return *shop;
  }
  static std::vector<int> Ids(const HUDShopWindow& shop) {
    std::vector<int> ids;
    for (const auto& plate : shop.plates) ids.push_back(plate->upgradeId);
    return ids;
  }

  static DesignPoint Slider(const HUDShopWindow& shop) {
    return {(shop.scrollColumn.left + shop.scrollColumn.right) / 2.0f, shop.scrollBar->sliderTop() + 20.0f};
  }
  void ClickButton(const HUDWindow& window, const char16_t* name) {
    const KpButtonFrame* button = window.findButton(name);
    ASSERT_NE(button, nullptr) << base::ToNarrow(name, base::kEncodingUtf8);
    Click({button->x + button->width / 2.0f, button->y + button->height / 2.0f});
    Play(kFrameTime);
  }
  void Wheel(DesignPoint at, int notches) {
    const auto [x, y] = WindowPixel(at);
    testing_support::PostWheel(WindowId(), x, y, notches);
    Deliver(1);
  }
  static float ListY(const HUDShopWindow& shop) { return shop.list->GetPosition().y; }
};

// Bought through the buy buttons until the purse is empty, the wick line's
// steps make the next level's wick posts hit harder and reach further; the
// reset takes them back and returns every gem.
TEST_F(ShopScenario, SellsStepsForGemsScrollsItsSectionsAndItsUpgradesReachTheTowers) {
  profile().createProfile(u"Mira");
  PlayTheFirstTwoLevels();
  SetGems(kWickSteps);
  ClickThroughTheLogos();
  const std::size_t overScreens = GameWindowLayer()->GetChildren().size();
  ClickListButton(*Top<HUDButtonListWindow>(), u"shop");
  Play(kFrameTime);
  HUDShopWindow& shop = Shop();
  EXPECT_EQ(map().screenState, kScreenUpgradeShop);
  EXPECT_EQ(ShopReturnMarker, u"mmenu");
  EXPECT_FALSE(shop.findButton(u"return_ac")->visible) << "the menus' shop is left by back";
  EXPECT_TRUE(shop.findButton(u"gem_shop")->visible) << "the way to the ember store";
  EXPECT_TRUE(shop.findButton(u"reset_premium_points")->visible);
  ASSERT_EQ(Ids(shop), (std::vector<int>{kWicks, kCannons}));
  EXPECT_FALSE(shop.scrollBar->root->IsVisible());
  EXPECT_FALSE(shop.findButton(u"down_in")->visible);
  EXPECT_EQ(shop.gemsText->GetText(), u"35");

  HUDShopItem& wick = *shop.plates[0];
  EXPECT_FALSE(wick.stars[0]->IsVisible());
  EXPECT_EQ(wick.description->GetText(), Text(u"upgrade_1_step0"));
  EXPECT_EQ(wick.price->GetText(), u"5");
  Hover(BuyButton(shop, wick));
  Play(0.3f);
  EXPECT_TRUE(wick.buyLit->IsVisible());
  EXPECT_GT(wick.buyScale, 1.0f) << "the hovered buy button grows";
  SaveWindow("screens/shop_lanterns.png");

  Click(BuyButton(shop, wick));
  Play(kFrameTime);
  EXPECT_EQ(Level(kWicks), 0);
  EXPECT_EQ(Gems(), 30);
  EXPECT_TRUE(wick.stars[0]->IsVisible()) << "the first purchase lights the first star";
  EXPECT_FALSE(wick.stars[1]->IsVisible());
  EXPECT_EQ(wick.description->GetText(), Text(u"upgrade_1_step1"));
  EXPECT_EQ(wick.price->GetText(), u"10");
  for (int bought = 1; bought < 3; ++bought) {
    Click(BuyButton(shop, wick));
    Play(kFrameTime);
  }
  EXPECT_EQ(Level(kWicks), 2);
  EXPECT_EQ(Gems(), 0);
  EXPECT_EQ(profile().getGems(), 0) << "the profile keeps the purse";
  EXPECT_TRUE(wick.maxed);
  // Bought out, the row is full: a place for each step, each lit.
  EXPECT_EQ(wick.starSockets.size(), 3u);
  EXPECT_EQ(wick.stars.size(), wick.starSockets.size());
  for (const auto& star : wick.stars) EXPECT_TRUE(star->IsVisible());
  EXPECT_FALSE(wick.price->IsVisible());
  EXPECT_FALSE(wick.buyIdle->IsVisible());
  EXPECT_EQ(wick.description->GetText(), Text(u"upgrade_1_complete"));
  Play(kFrameTime);
  EXPECT_EQ(shop.gemsText->GetText(), u"0");

  // The purse is empty: the cannons' first step is priced in red, lights only
  // under the pointer and is not sold; the ember store is offered instead,
  // and turned down the shop stays as it was.
  HUDShopItem& cannon = *shop.plates[1];
  EXPECT_EQ(cannon.price->GetColor().g, kTooDearGreen);
  EXPECT_FALSE(cannon.buyLit->IsVisible());
  Hover(BuyButton(shop, cannon));
  EXPECT_TRUE(cannon.buyLit->IsVisible());
  Click(BuyButton(shop, cannon));
  Play(kFrameTime);
  EXPECT_EQ(Level(kCannons), -1);
  EXPECT_EQ(Gems(), 0);
  EXPECT_EQ(map().screenState, kScreenShopGemOffer);
  const HUDModalDialog* offer = Top<HUDModalDialog>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->texts.at(0), std::make_pair(base::WString(u"caption"), Text(u"gemShopDialogTitle")));
  Play(0.3f);
  SaveWindow("screens/shop_ember_store_offered.png");
  ClickListButton(*offer, u"cancel");
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenUpgradeShop);
  EXPECT_EQ(&Shop(), &shop);
  SaveWindow("screens/shop_lanterns_bought.png");

  // The town's seven upgrades scroll.
  Click(testing_support::TabCentre(*shop.tabBar->tabs[2]));
  Play(0.3f);
  EXPECT_EQ(shop.currentSection, 2);
  ASSERT_EQ(Ids(shop), (std::vector<int>{21, 22, 23, 24, 25, 26, 28}));
  EXPECT_TRUE(shop.scrollBar->root->IsVisible());
  EXPECT_TRUE(shop.findButton(u"down_in")->visible);
  SaveWindow("screens/shop_town.png");
  const DesignPoint overList{400.0f, 400.0f};
  Wheel(overList, -1);
  EXPECT_FLOAT_EQ(shop.scrollBar->position, 120.0f / 1024.0f);
  EXPECT_FLOAT_EQ(ListY(shop), -4.0f * 105.0f * 120.0f / 1024.0f);
  map().onWheel(-8);
  EXPECT_FLOAT_EQ(shop.scrollBar->position, 128.0f / 1024.0f) << "a step below a notch scrolls too";
  ClickButton(shop, u"down_in");
  EXPECT_FLOAT_EQ(shop.scrollBar->position, 128.0f / 1024.0f + 0.25f);
  ClickButton(shop, u"up_in");
  EXPECT_FLOAT_EQ(shop.scrollBar->position, 128.0f / 1024.0f);
  Drag(Slider(shop), {Slider(shop).x, 600.0f});
  EXPECT_FLOAT_EQ(shop.scrollBar->position, 1.0f);
  EXPECT_FLOAT_EQ(ListY(shop), -420.0f);
  Hover(overList);
  Play(kFrameTime);
  SaveWindow("screens/shop_town_scrolled.png");

  Click(testing_support::TabCentre(*shop.tabBar->tabs[1]));
  Play(0.3f);
  EXPECT_EQ(Ids(shop), (std::vector<int>{11, 12, 13}));
  EXPECT_FLOAT_EQ(ListY(shop), 0.0f) << "a new section starts at the top";
  SaveWindow("screens/shop_craft.png");

  ClickButton(shop, u"back_ac");
  EXPECT_NE(Top<HUDMainMenu>(), nullptr);
  EXPECT_EQ(GameWindowLayer()->GetChildren().size(), overScreens) << "the shop left pieces over the screens";

  // The next level: the wick post has the third step's 30 % more strength,
  // rounded up to a whole point, and 10 % more range.
  ASSERT_TRUE(level().loadCampaignLevel(profile().getMode(), 0, 2));
  KpTower* upgraded = level().build(0, kWickPost);
  ASSERT_NE(upgraded, nullptr);
  level().frame();
  const float upgradedRange = upgraded->range();
  const float upgradedStrength = upgraded->bonus->strength;
  EXPECT_FLOAT_EQ(upgradedStrength, std::ceil(upgraded->getTierProto()->strength * 0.3f));

  // The reset, from the level select's workshop, gives the gems back.
  hud().closeAllWindows();
  hud().openLevelSelect();
  Play(kFrameTime);
  ClickButton(*Top<HUDLevelSelect>(), u"upgrade");
  HUDShopWindow& again = Shop();
  EXPECT_EQ(ShopReturnMarker, u"levels");
  ClickButton(again, u"reset_premium_points");
  EXPECT_EQ(map().screenState, kScreenUpgradeResetQuestion);
  Play(kFrameTime);
  SaveWindow("screens/shop_reset_question.png");
  EXPECT_FALSE(again.header->IsVisible()) << "the dialog stands over the shop's header";
  ClickListButton(*Top<HUDModalDialog>(), u"ok");
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenUpgradeShop);
  EXPECT_EQ(Level(kWicks), -1);
  EXPECT_EQ(Gems(), kWickSteps);
  EXPECT_FALSE(again.plates[0]->stars[0]->IsVisible());
  EXPECT_EQ(again.plates[0]->price->GetText(), u"5");

  ASSERT_TRUE(level().loadCampaignLevel(profile().getMode(), 0, 2));
  KpTower* plain = level().build(0, kWickPost);
  ASSERT_NE(plain, nullptr);
  level().frame();
  EXPECT_FLOAT_EQ(plain->bonus->strength, 0.0f);
  EXPECT_NEAR(upgradedRange, plain->range() * 1.1f, 0.01f);
}

// A list of plates of the test's own: each a map-wide upgrade of section 0
// with one step of 40 gems; one more stands alone in section 1.
class ShopListTest : public ShopScenario {
 protected:
  HUDShopWindow& OpenWith(int plates) {
    auto upgrade = [](int id, int section) {
      return "<upgrade id=\"" + std::to_string(id) + "\" section=\"" + std::to_string(section) +
             "\" icon=\"wick\"><targets><target id=\"-1\"/></targets>"
             "<steps><step cost_g=\"0\" cost_r=\"40\"/></steps></upgrade>";
    };
    std::string xml = "<upgrades>" + upgrade(99, 1);
    for (int i = 0; i < plates; ++i) xml += upgrade(100 + i, 0);
    map().upgrades->clear();
    map().upgrades->loadText(xml + "</upgrades>", "shop test");
    hud().openShop(0);
    Play(kFrameTime);
    return Shop();
  }
  void ScrollTo(HUDShopWindow& shop, float position) {
    shop.scrollBar->position = position;
    shop.scrollBar->place();
    shop.followScrollBar();
  }
};

enum class Scroll { kWheel, kDown, kUp };

struct ScrollCase {
  const char* name;
  int plates;
  float from;
  Scroll by;
  int wheelDelta;
  float position;
  float listY;
};

void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }

class ShopScrollTest : public ShopListTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ShopScrollTest, TheListFollowsThePositionWithinItsRange) {
  const ScrollCase& c = GetParam();
  HUDShopWindow& shop = OpenWith(c.plates);
  ScrollTo(shop, c.from);
  if (c.by == Scroll::kWheel)
    map().onWheel(c.wheelDelta);
  else
    ClickFrame(*shop.findButton(c.by == Scroll::kDown ? u"down_in" : u"up_in"));
  Play(kFrameTime);
  EXPECT_FLOAT_EQ(shop.scrollBar->position, c.position);
  EXPECT_FLOAT_EQ(ListY(shop), c.listY);
  EXPECT_EQ(shop.scrollBar->root->IsVisible(), c.plates > 4);
  EXPECT_EQ(shop.findButton(u"up_in")->visible, c.plates > 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShopScrollTest,
    ::testing::Values(ScrollCase{"SixPlatesAtTheEndRiseBy315", 6, 0.0f, Scroll::kWheel, -1024, 1.0f, -315.0f},
                      ScrollCase{"ANotchMovesByItsShareOf1024", 6, 0.0f, Scroll::kWheel, -120, 120.0f / 1024.0f,
                                 -315.0f * 120.0f / 1024.0f},
                      ScrollCase{"AStepBelowANotchStillScrolls", 6, 0.0f, Scroll::kWheel, -8, 8.0f / 1024.0f,
                                 -315.0f * 8.0f / 1024.0f},
                      ScrollCase{"TheWheelStopsAtTheTop", 6, 0.0f, Scroll::kWheel, 120, 0.0f, 0.0f},
                      ScrollCase{"TheWheelStopsAtTheEnd", 6, 0.95f, Scroll::kWheel, -120, 1.0f, -315.0f},
                      ScrollCase{"DownFromNineTenthsStopsAtTheEnd", 6, 0.9f, Scroll::kDown, 0, 1.0f, -315.0f},
                      ScrollCase{"UpFromATenthStopsAtTheTop", 6, 0.1f, Scroll::kUp, 0, 0.0f, 0.0f},
                      ScrollCase{"TwentyPlatesScrollToTheirLast", 20, 0.0f, Scroll::kWheel, -2048, 1.0f,
                                 -17.0f * 105.0f},
                      ScrollCase{"FourPlatesIgnoreTheWheel", 4, 0.0f, Scroll::kWheel, -120, 0.0f, 0.0f},
                      ScrollCase{"FourPlatesHaveNoArrows", 4, 0.0f, Scroll::kDown, 0, 0.0f, 0.0f}),
    testing_support::RowName());

// Without the bar, a drag from the slider's place still moves four plates,
// by up to one plate's share.
TEST_F(ShopListTest, FourPlatesFollowADragFromTheHiddenSlider) {
  HUDShopWindow& shop = OpenWith(4);
  Drag(Slider(shop), {Slider(shop).x, 600.0f});
  EXPECT_FLOAT_EQ(shop.scrollBar->position, 1.0f);
  EXPECT_FLOAT_EQ(ListY(shop), -105.0f);
  EXPECT_EQ(shop.press, HUDShopWindow::kNotPressed);
}

// The button answers where it is drawn, grown by its hover, and not where the
// header or the footer covers it.
TEST_F(ShopListTest, TheBuyButtonAnswersOnItsDrawnRectangleWithinTheList) {
  HUDShopWindow& shop = OpenWith(6);
  const HUDShopItem& first = *shop.plates[0];
  const DesignPoint centre = BuyButton(shop, first);
  const LayerSize size = SizeOfPsdLayer(*shop.layout, u"item_plate/buy_ac");
  const float halfWidth = size.width / 2.0f, halfHeight = size.height / 2.0f;
  auto hits = [&](float dx, float dy) {
    return first.hitsBuyButton(static_cast<std::int32_t>(centre.x + dx), static_cast<std::int32_t>(centre.y + dy));
  };
  EXPECT_TRUE(hits(0.0f, 0.0f));
  EXPECT_TRUE(hits(-halfWidth + 1.0f, 0.0f)) << "the left edge of the drawn button";
  EXPECT_TRUE(hits(halfWidth - 1.0f, halfHeight - 1.0f)) << "the lower right corner";
  EXPECT_FALSE(hits(halfWidth + 1.0f, 0.0f));
  EXPECT_FALSE(hits(0.0f, -halfHeight - 1.0f));
  ScrollTo(shop, 1.0f);
  EXPECT_FALSE(
      first.hitsBuyButton(static_cast<std::int32_t>(centre.x), static_cast<std::int32_t>(BuyButton(shop, first).y)))
      << "scrolled under the header";
}

// An upgrade file the game could not read leaves the shop empty, not broken.
TEST_F(ShopListTest, AnUnreadableUpgradeFileLeavesTheShopEmpty) {
  map().upgrades->clear();
  map().upgrades->loadText("<upgrades><upgrade id=", "junk");
  hud().openShop(0);
  Play(kFrameTime);
  HUDShopWindow& shop = Shop();
  EXPECT_TRUE(shop.plates.empty());
  for (const auto& tab : shop.tabBar->tabs) EXPECT_FALSE(tab->enabled);
  map().onWheel(-120);
  Click(Slider(shop));
  Play(kFrameTime);
  EXPECT_FLOAT_EQ(ListY(shop), 0.0f);
}

// The tutorial holds the shop: no name but the way out answers, no tab
// switches, the slider stays; the plates still refresh.
TEST_F(ShopListTest, TheTutorialsBlockLeavesTheButtonsTabsAndSliderDead) {
  HUDShopWindow& shop = OpenWith(6);
  // The block is the lessons': made first, they do not lift it as they start.
  KpTutorial::instance();
  hud().blockShop = 1;
  EXPECT_EQ(shop.click(887, 636), u"");
  const KpButtonFrame* back = shop.findButton(u"back_ac");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(shop.click(static_cast<std::int32_t>(back->x + back->width / 2.0f),
                       static_cast<std::int32_t>(back->y + back->height / 2.0f)),
            u"back_ac")
      << "the way out";
  ClickButton(shop, u"reset_premium_points");
  EXPECT_EQ(map().screenState, kScreenUpgradeShop);
  Click(testing_support::TabCentre(*shop.tabBar->tabs[1]));
  EXPECT_EQ(shop.currentSection, 0);
  Drag(Slider(shop), {Slider(shop).x, 600.0f});
  EXPECT_FLOAT_EQ(shop.scrollBar->position, 0.0f);
  EXPECT_FLOAT_EQ(ListY(shop), 0.0f);
}

}  // namespace
