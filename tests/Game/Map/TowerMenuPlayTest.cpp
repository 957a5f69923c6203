// The tower menu in a running level on the campaign's data: what its openers
// offer at which prices, how the map's update, level loads and selling end
// it, and when a tap on its item is a command at every frame rate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SpriteDef.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Platform/GraphicsDevice.h"
#include "tests/Game/Screens/TowerMenuRules.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/MenuHand.h"
#include "tests/Support/PlayCommands.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/WorldScenario.h"

namespace {

using testing_support::WorldScenario;

constexpr const char* kTwoSpotLevel = R"(<map><li>kp/data/maps/e1_l1/background.png</li><budget>2000</budget>
<points><point id="1" x="-40" y="240"><p name="spawn" value="1"/></point>
<point id="2" x="1064" y="240"><p name="goal" value="1"/></point></points>
<links><link sid="1" eid="2" anchor_x="500" anchor_y="240"/></links>
<spots><spot x="300" y="330"/><spot x="600" y="330"/></spots>
<waves><wave timeout="500" spawn="1"><e id="1" upgrade="1" x="0" y="0"/></wave></waves></map>)";
// The fifth level of the first episode opens the four basic towers, their
// first two tiers, and the first branch of the first two lines.
constexpr int kFifthLevel = 4;
constexpr int kLanternUpgrade = 4;

struct Offer {
  int slot;
  int id;
  float price;
};

std::vector<Offer> Offers(const KpTowerMenu& menu) {
  std::vector<Offer> offers;
  for (const auto& item : menu.items) offers.push_back({item->slot, item->id, item->price});
  return offers;
}

void ExpectOffers(const KpTowerMenu& menu, const std::vector<Offer>& expected) {
  const std::vector<Offer> offers = Offers(menu);
  ASSERT_EQ(offers.size(), expected.size());
  for (std::size_t i = 0; i < offers.size(); ++i) {
    EXPECT_EQ(offers[i].slot, expected[i].slot) << i;
    EXPECT_EQ(offers[i].id, expected[i].id) << i;
    EXPECT_EQ(offers[i].price, expected[i].price) << i;
  }
}

constexpr int kPictureWidth = 1024;
// An alpha this faint is the soft edge of a glyph's rim.
constexpr std::uint32_t kFaint = 8;
constexpr int kPictureHeight = 768;
using Picture = std::vector<std::uint32_t>;

// The strongest alpha within 12 units of the point.
std::uint32_t AlphaAround(const Picture& picture, MenuPoint at) {
  constexpr int kReach = 12;
  std::uint32_t most = 0;
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  for (int py = std::max(0, y - kReach); py <= std::min(kPictureHeight - 1, y + kReach); ++py)
    for (int px = std::max(0, x - kReach); px <= std::min(kPictureWidth - 1, x + kReach); ++px)
      most = std::max(most, picture[static_cast<std::size_t>(py * kPictureWidth + px)] >> 24);
  return most;
}

// The labels of the menu's items that show one, in order, as a player with
// plenty of money reads them.
void ExpectLabels(const KpTowerMenu& menu, const std::vector<base::WString>& expected) {
  std::vector<base::WString> labels;
  for (const auto& item : menu.items)
    if (const std::optional<MenuPriceLabel> label = menu.priceLabel(*item, 100000, 100)) labels.push_back(label->text);
  EXPECT_EQ(labels, expected);
}

class TowerMenuPlayTest : public WorldScenario {
 protected:
  // The menu drawn alone on a transparent picture, with its reach and tower
  // or its choices alone.
  Picture drawn(KpTowerMenu& menu, bool withReach = true) {
    auto& render = static_cast<render::RenderDX9&>(*game().GetRender());
    std::unique_ptr<render::RenderTarget> target;
    EXPECT_EQ(render.CreateRenderTarget(kPictureWidth, kPictureHeight, &target, true), QL_OK);
    if (!target) return {};
    {
      render::Graphics graphics(*target);
      const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      EXPECT_EQ(graphics.Clear(render::kClearColor, transparent, 1.0f, 0), QL_OK);
      if (withReach) menu.drawUnderHud(graphics);
      menu.draw(graphics);
    }
    auto& device = *render.GetDevice();
    EXPECT_EQ(device.SetRenderTarget(target->GetTexture()->GetDeviceTexture()), platform::DeviceResult::kOk);
    Picture pixels = device.ReadPixels({0, 0, kPictureWidth, kPictureHeight});
    EXPECT_EQ(device.SetRenderTarget(nullptr), platform::DeviceResult::kOk);
    if (const char* keep = std::getenv("LF_MENU_PICTURE"))
      testing_support::SavePng(keep, pixels, kPictureWidth, kPictureHeight);
    return pixels;
  }

  KpMap& map() { return level().map(); }
  KpFrameEntry* spot(int index) { return map().mapImages->spotFrames()[static_cast<std::size_t>(index)]; }

  KpTowerMenu& openOn(KpTower& tower) {
    map().towerMenu = std::make_unique<KpTowerMenu>();
    map().towerMenu->openTowerMenu(&tower);
    return *map().towerMenu;
  }
};

// Each top-level tower the level opens, in the library's order, priced and
// kept as a copy with the bought upgrades.
TEST_F(TowerMenuPlayTest, BuildMenuOffersTheLevelsTowersAtUpgradedPrices) {
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel, 0, kFifthLevel));
  map().profile->setUpgradeLevel(kLanternUpgrade, 0);
  KpTowerMenu menu;
  menu.openBuildMenu(0, spot(0));
  EXPECT_EQ(menu.kind, KpTowerMenu::kBuild);
  EXPECT_EQ(menu.spotEntry, spot(0));
  EXPECT_EQ(menu.arcStart, 90.0f);
  EXPECT_EQ(menu.arcEnd, 270.0f);
  EXPECT_EQ(menu.radius, 80.0f);
  // The library holds a sheet's rows last first.
  ExpectOffers(menu, {{1, 40000, 54}, {2, 30000, 110}, {3, 20000, 90}, {4, 10000, 70}});
  for (const auto& item : menu.items) {
    const KpProto* library = map().protos->find(item->id);
    ASSERT_NE(item->proto, nullptr);
    EXPECT_NE(item->proto.get(), library) << "an item owns its copy";
    EXPECT_EQ(item->proto->id, item->id);
    ASSERT_NE(library->sprite, nullptr);
    EXPECT_EQ(item->icon, library->sprite->image());
  }
  EXPECT_EQ(map().protos->find(40000)->cost, 60.0f) << "the library keeps its price";
}

// Tiers at or past the tower's own, each later one with the tiers between;
// a tier that is not open yet is not offered.
TEST_F(TowerMenuPlayTest, TowerMenuOffersTheFollowingTiersAtChainPrices) {
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel, 0, kFifthLevel));
  KpTower* tower = level().build(0, 10000);
  ASSERT_NE(tower, nullptr);
  KpTowerMenu& base = openOn(*tower);
  EXPECT_EQ(base.kind, KpTowerMenu::kTower);
  EXPECT_EQ(base.tower, tower);
  EXPECT_EQ(base.spotEntry, spot(0));
  EXPECT_EQ(base.arcEnd, 360.0f);
  // Sell; 10001 (require 0); 10002 after 10001; 10100 after both. 10200
  // opens in the second episode.
  ExpectOffers(base, {{0, 0, 0}, {1, 1, 60}, {2, 2, 60 + 90}, {3, 3, 60 + 90 + 150}});
  EXPECT_EQ(base.items[3]->proto->id, 10100);
  // A price is "$" and the coins; one that pays for the tiers between shows
  // their badges, by their stars, on its item.
  ExpectLabels(base, {u"$60", u"$150", u"$300"});
  EXPECT_EQ(base.items[1]->tiersOnTheWay, std::vector<int>{});
  EXPECT_EQ(base.items[2]->tiersOnTheWay, std::vector<int>{1});
  EXPECT_EQ(base.items[3]->tiersOnTheWay, (std::vector<int>{1, 2}));

  ASSERT_TRUE(level().upgrade(0, 10001));
  KpTowerMenu& second = openOn(*tower);
  ExpectOffers(second, {{0, 0, 0}, {1, 2, 90}, {2, 3, 90 + 150}});
  ExpectLabels(second, {u"$90", u"$240"});
  EXPECT_EQ(second.items[2]->tiersOnTheWay, std::vector<int>{2});
  ASSERT_TRUE(level().upgrade(0, 10100));
  EXPECT_EQ(level().upgradePrice(0, 10002), 0.0f) << "no way back";
  // A tower at its top tier shows a mark where a tier would stand, which no
  // press takes for a choice.
  KpTowerMenu& top = openOn(*tower);
  ExpectOffers(top, {{0, 0, 0}, {1, KpTowerMenu::kMaxedId, 0}});
  ExpectLabels(top, {u"Max"});
  top.centreX = 300;
  top.centreY = 330;
  top.phase = KpTowerMenu::kOpen;
  top.layOutAround();
  const MenuPoint mark = top.itemPlace(*top.items[1]);
  EXPECT_EQ(top.itemAt(static_cast<int>(mark.x), static_cast<int>(mark.y)), -1);
  const MenuPoint markLabel = top.labelPlace(*top.items[1]);
  EXPECT_EQ(top.itemAt(static_cast<int>(markLabel.x), static_cast<int>(markLabel.y)), -1);
}

// A tower that may still level up offers only that, with its own copy of
// the base prototype.
TEST_F(TowerMenuPlayTest, ATowerBelowItsLevelCapOffersTheLevelUp) {
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel, 0, kFifthLevel));
  KpTower* tower = level().build(0, 10000);
  ASSERT_NE(tower, nullptr);
  auto base = std::make_unique<KpProto>();
  base->copyFrom(*tower->prototype);
  base->tierUpdates = 2;
  base->tierCost = 35;
  tower->prototype = base.get();
  KpTowerMenu& menu = openOn(*tower);
  EXPECT_EQ(menu.kind, KpTowerMenu::kLevelUp);
  ExpectOffers(menu, {{0, 0, 0}, {1, 1, 0}});
  ASSERT_NE(menu.items[1]->proto, nullptr);
  EXPECT_NE(menu.items[1]->proto.get(), base.get());
  EXPECT_EQ(menu.priceLabel(*menu.items[1], 34, 0)->text, u"$35");
  map().towerMenu.reset();
  tower->prototype = map().protos->find(10000);
}

// The run's upgrade command pays like the menu: a tier the wallet cannot pay
// leaves the tower's level-ups as they were.
TEST_F(TowerMenuPlayTest, AnUnpaidUpgradeCommandKeepsTheTowersLevelUps) {
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel, 0, kFifthLevel));
  KpTower* tower = level().build(0, 10000);
  ASSERT_NE(tower, nullptr);
  auto base = std::make_unique<KpProto>();
  base->copyFrom(*tower->prototype);
  base->tierUpdates = 1;
  tower->prototype = base.get();
  tower->level = 1;
  map().wallet->money = 0;
  EXPECT_FALSE(level().upgrade(0, 10001));
  EXPECT_EQ(tower->tier, 0);
  EXPECT_EQ(tower->level, 1);
  tower->prototype = map().protos->find(10000);
}

// The menu runs on the unscaled frame time, so it opens and closes while the
// game is paused; leaving play or loading a level removes it.
TEST_F(TowerMenuPlayTest, TheMapAnimatesTheMenuWhilePausedAndDropsItOutsidePlay) {
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel));
  map().gameSpeed = 0.0f;
  map().towerMenu = std::make_unique<KpTowerMenu>();
  map().towerMenu->openBuildMenu(0, spot(0));
  level().step(0.1f);
  EXPECT_EQ(map().towerMenu->phase, KpTowerMenu::kOpening);
  level().step(0.15f);
  EXPECT_EQ(map().towerMenu->phase, KpTowerMenu::kOpen);
  map().towerMenu->close();
  level().step(0.25f);
  EXPECT_EQ(map().towerMenu, nullptr) << "a closed menu goes with the update it closed in";

  map().towerMenu = std::make_unique<KpTowerMenu>();
  map().towerMenu->openBuildMenu(0, spot(0));
  map().screenState = kScreenPauseMenu;
  level().frame();
  EXPECT_EQ(map().towerMenu, nullptr);

  map().screenState = kScreenPlay;
  map().towerMenu = std::make_unique<KpTowerMenu>();
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel));
  EXPECT_EQ(map().towerMenu, nullptr);
}

// Selling the tower under its menu closes the menu, which then never reaches
// the tower again, not even to draw it.
TEST_F(TowerMenuPlayTest, SellingTheTowerClosesItsMenuAndTheMenuForgetsIt) {
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel));
  KpTower* tower = level().build(0, 10000);
  KpTower* other = level().build(1, 10000);
  ASSERT_NE(tower, nullptr);
  ASSERT_NE(other, nullptr);
  openOn(*tower);
  level().step(0.25f);
  ASSERT_TRUE(level().sell(1));
  EXPECT_EQ(map().towerMenu->phase, KpTowerMenu::kOpen) << "another tower's sale leaves it";
  ASSERT_TRUE(level().sell(0));
  EXPECT_EQ(map().towerMenu->phase, KpTowerMenu::kClosing);
  EXPECT_EQ(map().towerMenu->tower, nullptr);
  render::Graphics graphics(*game().GetRender());
  map().towerMenu->draw(graphics);
  level().step(0.25f);
  EXPECT_EQ(map().towerMenu, nullptr);
}

// A menu left without items marks itself closed at its first update; an
// open one is laid out by the update, so that a press finds its items where
// they show whether or not a frame was drawn. A closed menu is left alone.
TEST_F(TowerMenuPlayTest, TheUpdateLaysOutAnOpenMenuAndClosesOneWithoutItems) {
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel, 0, kFifthLevel));
  KpTowerMenu empty;
  empty.update(0.0f);
  EXPECT_FALSE(empty.isOpen);

  KpTowerMenu build;
  build.openBuildMenu(0, spot(0));
  build.centreX = 500;
  build.centreY = 700;
  build.isOpen = false;
  build.update(0.0f);
  EXPECT_FALSE(build.edgeLayoutDone) << "a closed menu is not laid out";
  build.isOpen = true;
  build.update(0.0f);
  EXPECT_TRUE(build.edgeLayoutDone);
  EXPECT_TRUE(build.isOpen);
  ASSERT_GE(build.items.size(), 2u);
  EXPECT_NE(build.items[0]->angle, build.items[1]->angle);
}

// Before the level's first frame its menus are drawn where nobody sees them
// and their sounds decoded, so that the first menu the player opens waits
// for nothing: the load opens no menu, sounds none of them and leaves the
// level as it was.
TEST_F(TowerMenuPlayTest, ALevelsLoadReadiesItsMenusUnseenAndUnheard) {
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel, 0, kFifthLevel));
  EXPECT_FALSE(map().towerMenu);
  EXPECT_TRUE(map().towers.empty());
  EXPECT_EQ(map().wallet->money, 2000);
  EXPECT_TRUE(spot(0)->visible && spot(1)->visible);
  for (const char16_t* tag : {u"context_in", u"context_out", u"buildTower", u"upgradeTower", u"sellTower"}) {
    SCOPED_TRACE(base::ToNarrow(tag, base::kEncodingUtf8));
    const auto& entries = w4::SoundTags::Instance()->GetEntries();
    const auto entry = std::find_if(entries.begin(), entries.end(), [tag](const auto& e) { return e->tag == tag; });
    ASSERT_NE(entry, entries.end());
    ASSERT_TRUE((*entry)->sound && (*entry)->sound->GetSample());
    EXPECT_TRUE((*entry)->sound->GetSample()->IsLoaded()) << "left to decode as the player waits";
    EXPECT_FALSE((*entry)->sound->IsPlaying());
  }
}

// The icons stand on the ring and the prices beside them, and every pixel
// the menu's choices draw lies in the box of an icon, an ability mark, a
// price's glyph with its rim or its plate, as the menu's rules read them: a build menu,
// and a Wick Post's, whose tiers show the badges of the tiers their prices
// pay for on the way.
TEST_F(TowerMenuPlayTest, DrawsEachChoiceWithinTheBoxesItsRulesRead) {
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel, 0, kFifthLevel));
  ASSERT_EQ(map().mapScale, 1.0f);
  ASSERT_EQ(map().mapOffsetX, 0.0f);
  ASSERT_EQ(map().mapOffsetY, 0.0f);
  KpTower* tower = level().build(1, 10000);
  ASSERT_NE(tower, nullptr);
  for (const bool ofTower : {false, true}) {
    SCOPED_TRACE(ofTower ? "tower menu" : "build menu");
    map().towerMenu = std::make_unique<KpTowerMenu>();
    KpTowerMenu& menu = *map().towerMenu;
    if (ofTower)
      menu.openTowerMenu(tower);
    else
      menu.openBuildMenu(0, spot(0));
    menu.centreX = ofTower ? tower->x : 300.0f;
    menu.centreY = ofTower ? tower->y : 330.0f;
    menu.phase = KpTowerMenu::kOpen;
    menu.layOut();
    const Picture picture = drawn(menu, false);
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(kPictureWidth * kPictureHeight));
    for (const auto& item : menu.items) {
      EXPECT_GT(AlphaAround(picture, menu.itemPlace(*item)), 200u) << "icon of " << item->id;
      if (item->proto) {
        EXPECT_GT(AlphaAround(picture, menu.labelPlace(*item)), 200u) << "price of " << item->id;
      }
    }
    std::vector<screens_test::NamedBox> boxes;
    for (const screens_test::DrawnItem& item : screens_test::ReadDrawnMenu(map(), menu).items) {
      boxes.push_back(item.icon);
      boxes.insert(boxes.end(), item.marks.begin(), item.marks.end());
      boxes.insert(boxes.end(), item.glyphs.begin(), item.glyphs.end());
      if (item.plate) boxes.push_back(*item.plate);
    }
    int outside = 0;
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x) {
        if ((picture[static_cast<std::size_t>(y * kPictureWidth + x)] >> 24) <= kFaint) continue;
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        outside += std::none_of(boxes.begin(), boxes.end(), [&](const screens_test::NamedBox& box) {
          return px > box.left - 1.0f && px < box.right + 1.0f && py > box.top - 1.0f && py < box.bottom + 1.0f;
        });
      }
    EXPECT_EQ(outside, 0) << "pixels drawn outside every box the rules read";
  }
}

// A tower's menu shows its reach around the spot, a ring of half its range,
// and the tower itself above the preview.
TEST_F(TowerMenuPlayTest, ATowersMenuShowsItsReachAroundTheSpot) {
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel, 0, kFifthLevel));
  KpTower* tower = level().build(0, 10000);
  ASSERT_NE(tower, nullptr);
  level().step(1.0f);
  ASSERT_EQ(tower->fade, 1.0f) << "a new tower fades in";
  KpTowerMenu menu;
  menu.openTowerMenu(tower);
  menu.centreX = tower->x;
  menu.centreY = tower->y;
  menu.phase = KpTowerMenu::kOpen;
  menu.phaseTime = 0.5f;
  const Picture picture = drawn(menu);
  ASSERT_EQ(picture.size(), static_cast<std::size_t>(kPictureWidth * kPictureHeight));
  const float reach = tower->getTierProto()->range * 0.5f;
  EXPECT_GT(AlphaAround(picture, {tower->x + reach, tower->y}), 200u) << "the ring";
  EXPECT_GT(AlphaAround(picture, {tower->x, tower->y - 20}), 200u) << "the tower";
}

struct MenuPressTiming {
  const char* name;
  int framesPerSecond;
  // Steps of the world from the tap that opens the menu to the tap on its
  // item.
  std::int64_t stepsToTheItem;
  bool builds;
};

class TowerMenuPressTimingTest : public TowerMenuPlayTest, public ::testing::WithParamInterface<MenuPressTiming> {};

// A tap is a command of the step it comes at, but the menu it opens counts
// 0.2 s of real time before an item answers. Ahead of the world's steps, at
// double speed, an item tapped 20 steps after the spot builds only where a
// frame between them was long enough; tapped as long after as the replay's
// hand waits, it builds at every frame rate.
TEST_P(TowerMenuPressTimingTest, BuildsOnceTheMenuHasCountedItsRealTime) {
  const MenuPressTiming& timing = GetParam();
  ASSERT_TRUE(level().loadLevelText(kTwoSpotLevel));
  map().gameSpeed = 2.0f;
  level().setFrames(timing.framesPerSecond);
  constexpr std::int64_t kOpening = 30;
  const testing_support::BuildStep build = testing_support::Build(0, 10000);
  using testing_support::HandMove;
  using testing_support::PlayCommand;
  testing_support::PlayCommandPlayer taps(
      level(), nullptr,
      {{PlayCommand::kOrderMove, kOpening, 0, HandMove::kTapOnSpot, build},
       {PlayCommand::kOrderMove, kOpening + timing.stepsToTheItem, 0, HandMove::kTapOnItem, build}},
      testing_support::CommandWay::kBeforeSteps);
  map().beforeWorldStep = [&taps] { taps.beforeStep(); };
  // Two seconds of frames bring the taps' steps at every rate, 15 steps a
  // frame at 3 frames a second.
  level().step(2.0f);
  map().beforeWorldStep = {};
  const std::vector<testing_support::CommandAnswer> answers = taps.answers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].taken) << "the tap on the spot opens its menu";
  EXPECT_EQ(answers[1].taken, timing.builds);
  EXPECT_EQ(level().towerOn(0) != nullptr, timing.builds);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TowerMenuPressTimingTest,
    ::testing::Values(MenuPressTiming{"TwentyStepsAt3", 3, 20, true}, MenuPressTiming{"TwentyStepsAt30", 30, 20, false},
                      MenuPressTiming{"TwentyStepsAt60", 60, 20, false},
                      MenuPressTiming{"TwentyStepsAt144", 144, 20, false},
                      MenuPressTiming{"HandsWaitAt3", 3, testing_support::kMenuTapSteps, true},
                      MenuPressTiming{"HandsWaitAt30", 30, testing_support::kMenuTapSteps, true},
                      MenuPressTiming{"HandsWaitAt60", 60, testing_support::kMenuTapSteps, true},
                      MenuPressTiming{"HandsWaitAt144", 144, testing_support::kMenuTapSteps, true}),
    testing_support::RowName());

}  // namespace
