// The player's hand on the map, driven through the game window's own events:
// the platform's mouse messages become design points, the root window hands
// them to the map, and the map opens, answers and closes the radial menu,
// builds, upgrades and sells towers, buys spots, calls waves early, picks
// up gems and selects enemies.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTowerMenuLayout.h"
#include "Game/PriceLook.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaves.h"
#include "tests/Support/AudioTime.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/SoundHeard.h"
#include "tests/Support/StraightRoadLevel.h"
#include "tests/Support/WorldAlone.h"

namespace {

// Three spots: two open, one sold for 40 coins between them; the wave's
// hint stands at the left edge for its first five seconds.
const std::string kLevel = testing_support::StraightRoadLevel(
    1000,
    R"(<spot x="300" y="330"/><spot x="600" y="330"><p name="type" value="1"/><p name="cost_gold" value="40"/></spot>)"
    R"(<spot x="300" y="530"/><spot x="20" y="600"/>)",
    R"(<wave timeout="5" spawn="1"><e id="1" upgrade="1" x="0" y="0"/></wave>)");
// The level stands for the fourth of the first episode, which opens all four
// tower lines and the first two tiers of each.
constexpr int kLevelWithAllLines = 3;
constexpr int kStartMoney = 1000;
// Far from every spot, the road and the hint.
constexpr float kNowhereX = 800.0f;
constexpr float kNowhereY = 600.0f;
// Map units inside a box's edge that the window's whole pixels keep inside.
constexpr float kInsideTheEdge = 2.0f;
// A unit shows above the road it walks: its middle stands this far up.
constexpr float kRoadBelowTheMiddleOfAUnit = 30.0f;

using Point = testing_support::DesignPoint;

class MapPressTest : public testing_support::PointerScenario {
 protected:
  void SetUp() override {
    PointerScenario::SetUp();
    ASSERT_TRUE(level().loadLevelText(kLevel, 0, LevelStoodFor()));
    // The start-up's own window messages go first.
    Deliver(8);
  }

  // The campaign level whose towers the level offers.
  virtual int LevelStoodFor() const { return kLevelWithAllLines; }

  KpMap& map() { return level().map(); }
  KpTowerMenu* menu() { return map().towerMenu.get(); }
  // Long enough for a menu to open or to close.
  void Settle() { Play(0.3f); }

  Point DesignOf(float mapX, float mapY) { return testing_support::DesignOf(map(), mapX, mapY); }
  KpFrameEntry& SpotEntry(int spot) { return *map().mapImages->spotFrames().at(static_cast<std::size_t>(spot)); }
  Point SpotPoint(int spot) { return testing_support::SpotPoint(map(), spot); }
  Point ItemPoint(int id) {
    const std::optional<Point> point = testing_support::MenuItemPoint(map(), id);
    if (!point) ADD_FAILURE() << "the menu offers no item " << id;
    return point.value_or(Point{});
  }
  Point HintPoint() {
    const KpFrameEntry& hint = *map().waveHints->hints().front();
    return DesignOf(hint.x + hint.width * 0.5f, hint.y + hint.height * 0.5f);
  }
  // The id of the tier the tower on the spot stands at; 0 for no tower.
  int TowerIdOn(int spot) {
    const KpTower* tower = level().towerOn(spot);
    return tower ? tower->getTierProto()->id : 0;
  }
  bool MenuShownOn(int spot) {
    return menu() && menu()->isOpen && menu()->phase != KpTowerMenu::kClosing && menu()->spotEntry == &SpotEntry(spot);
  }
  bool MenuClosing() { return menu() && menu()->isOpen && menu()->phase == KpTowerMenu::kClosing; }
  bool NoMenu() { return !menu() || !menu()->isOpen; }
};

// One gesture of a flow, or a look at where it has got to.
enum class Do {
  kClickSpot,      // press and release on the spot (or the tower standing on it)
  kReleaseOnSpot,  // only the release, as after a press outside the design area
  kPressSpot,      // only the press, held
  kChoose,         // press and release on the open menu's item of that id
  kHoverItem,      // the pointer over the item of that id, or off the ring for -1
  kClickNowhere,
  kCallWave,      // press on the wave hint after that many frames
  kSelectEnemy,   // press on the first enemy once it is well on the map
  kPickUpGem,     // a gem lies where nothing else is and the player clicks on it
  kTutorialSpot,  // the tutorial lets the menu open on that spot only
  kSettle,
  kExpectMenuOn,  // shown on that spot, opening or open
  kExpectMenuClosing,
  kExpectNoMenu,
  kExpectSpotBought,
};

struct Step {
  Do what;
  int arg = 0;
};

struct FlowCase {
  const char* name;
  std::vector<Step> steps;
  int moneyAfter;
  // The tier id of the tower on the first spot; 0 for none.
  int towerAfter;
  int gemsGained = 0;
};

std::vector<Step> BuildOnFirstSpot(int towerId) {
  // clang-format off
  return {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kExpectMenuOn, 0}, {Do::kChoose, towerId},
          {Do::kExpectMenuClosing}, {Do::kSettle}};
  // clang-format on
}

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// A tier's item is named by its level id: 10001 is the first tier, 10002 the
// second.
const std::vector<Step> kToFirstTier = {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kChoose, 1}, {Do::kSettle}};
const std::vector<Step> kToSecondTier = {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kChoose, 2}, {Do::kSettle}};
const std::vector<Step> kSell = {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kChoose, 0}, {Do::kSettle}};

class MapPressFlow : public MapPressTest, public ::testing::WithParamInterface<FlowCase> {
 protected:
  void Run(const Step& step) {
    switch (step.what) {
      case Do::kClickSpot: return Click(SpotPoint(step.arg));
      case Do::kReleaseOnSpot: return Release(SpotPoint(step.arg));
      case Do::kPressSpot: Post(SpotPoint(step.arg), true); return Deliver(1);
      case Do::kChoose: ASSERT_TRUE(menu()); return Click(ItemPoint(step.arg));
      case Do::kHoverItem:
        ASSERT_TRUE(menu());
        Hover(step.arg < 0 ? Point{kNowhereX, kNowhereY} : ItemPoint(step.arg));
        EXPECT_EQ(menu()->hoverId, step.arg);
        return;
      case Do::kClickNowhere: return Click({kNowhereX, kNowhereY});
      case Do::kCallWave: {
        Play(static_cast<float>(step.arg) * kFrameTime);
        ASSERT_FALSE(map().waveHints->empty());
        const std::size_t popups = map().popups->popups().size();
        Click(HintPoint());
        EXPECT_TRUE(map().waveHints->empty());
        ASSERT_EQ(map().popups->popups().size(), popups + 1);
        EXPECT_EQ(map().popups->popups().back()->text,
                  u"+ " + base::ToWide(std::to_string(map().wallet->money - kStartMoney), base::kEncodingUtf8));
        return;
      }
      case Do::kSelectEnemy: {
        const auto onTheMap = [this] {
          return !map().waves->enemies().empty() && map().waves->enemies()[0]->x > 100.0f;
        };
        ASSERT_TRUE(level().runUntil(onTheMap, 30.0f));
        KpEnemy& unit = *map().waves->enemies()[0];
        const EnemyBounds box = unit.bounds();
        ASSERT_GT(box.width, 0.0f);
        // Near the edge of where its walk shows, whichever frame shows now.
        Post(DesignOf(box.centreX - box.width * 0.5f + kInsideTheEdge, box.centreY), true);
        Deliver(1);
        EXPECT_EQ(map().selectedUnit, &unit);
        SaveWindow("unit_selected_at_its_edge.png");
        return;
      }
      case Do::kPickUpGem: {
        auto* gem = new KpSprite;
        gem->state = KpSprite::kPickupReady;
        gem->x = kNowhereX;
        gem->y = kNowhereY;
        map().gemPickups.push_back(gem);
        Click({kNowhereX, kNowhereY});
        EXPECT_EQ(gem->state, KpSprite::kPickupCollected);
        return;
      }
      case Do::kTutorialSpot: map().tutorialSpot = step.arg; return;
      case Do::kSettle: return Settle();
      case Do::kExpectMenuOn: EXPECT_TRUE(MenuShownOn(step.arg)); return;
      case Do::kExpectMenuClosing: EXPECT_TRUE(MenuClosing()); return;
      case Do::kExpectNoMenu: EXPECT_TRUE(NoMenu()); return;
      case Do::kExpectSpotBought: EXPECT_TRUE(SpotEntry(step.arg).spot->open); return;
    }
  }
};

TEST_P(MapPressFlow, EndsWithTheMoneyTheTowerAndTheMenuItShould) {
  const FlowCase& flow = GetParam();
  const int gemsBefore = map().wallet->gems;
  ASSERT_EQ(map().wallet->money, kStartMoney);
  for (std::size_t i = 0; i < flow.steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    ASSERT_NO_FATAL_FAILURE(Run(flow.steps[i]));
  }
  EXPECT_EQ(map().wallet->money, flow.moneyAfter);
  EXPECT_EQ(TowerIdOn(0), flow.towerAfter);
  EXPECT_EQ(map().wallet->gems - gemsBefore, flow.gemsGained);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Flows, MapPressFlow,
    ::testing::Values(
        FlowCase{"HoversThenBuildsTheFirstLine",
                 {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kHoverItem, 10000}, {Do::kHoverItem, -1},
                  {Do::kChoose, 10000}, {Do::kExpectMenuClosing}},
                 kStartMoney - 70, 10000},
        FlowCase{"BuildsTheSecondLine", BuildOnFirstSpot(20000), kStartMoney - 90, 20000},
        FlowCase{"BuildsTheThirdLine", BuildOnFirstSpot(30000), kStartMoney - 110, 30000},
        FlowCase{"BuildsTheFourthLine", BuildOnFirstSpot(40000), kStartMoney - 60, 40000},
        FlowCase{"UpgradesAlongTheChain", Then(Then(BuildOnFirstSpot(10000), kToFirstTier), kToSecondTier),
                 kStartMoney - 70 - 60 - 90, 10002},
        // Half of the tier's cost and its base's, rounded down.
        FlowCase{"SellsATierForHalfOfItAndItsBase", Then(Then(BuildOnFirstSpot(10000), kToFirstTier), kSell),
                 kStartMoney - 70 - 60 + 65, 0},
        FlowCase{"SkipsATierForBothPricesAndSellsTheLastTier",
                 Then(Then(BuildOnFirstSpot(10000), kToSecondTier), kSell),
                 kStartMoney - 70 - 60 - 90 + 80, 0},
        FlowCase{"BuysASpotAndBuildsOnIt",
                 {{Do::kClickSpot, 1}, {Do::kSettle}, {Do::kChoose, 1}, {Do::kExpectSpotBought, 1}, {Do::kSettle},
                  {Do::kClickSpot, 1}, {Do::kSettle}, {Do::kExpectMenuOn, 1}, {Do::kChoose, 40000}},
                 kStartMoney - 40 - 60, 0},
        // The hint stands for the first five seconds: pressed after 1.3,
        // 3.7 are saved and 7 coins paid; a press on the enemy then picks it.
        FlowCase{"CallsTheNextWaveEarlyForTwoCoinsASecondSavedAndPicksTheEnemy",
                 {{Do::kCallWave, 78}, {Do::kSelectEnemy}}, kStartMoney + 7, 0},
        FlowCase{"PressingWhereNothingIsClosesTheMenu",
                 {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kClickNowhere}, {Do::kExpectMenuClosing}, {Do::kSettle},
                  {Do::kExpectNoMenu}},
                 kStartMoney, 0},
        FlowCase{"PressingTheOpeningMenuClosesIt",
                 {{Do::kClickSpot, 0}, {Do::kClickSpot, 0}, {Do::kExpectMenuClosing}}, kStartMoney, 0},
        FlowCase{"ReleasingOnTheSameSpotClosesTheMenu",
                 {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kReleaseOnSpot, 0}, {Do::kExpectMenuClosing}}, kStartMoney,
                 0},
        FlowCase{"ReleasingOnAnotherSpotOnlyRemovesTheMenu",
                 {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kReleaseOnSpot, 2}, {Do::kExpectNoMenu},
                  {Do::kReleaseOnSpot, 2}, {Do::kExpectMenuOn, 2}},
                 kStartMoney, 0},
        // Held past the menu's closing, the press's release opens no menu.
        FlowCase{"AHeldPressOnTheMenusSpotClosesItForGood",
                 {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kPressSpot, 0}, {Do::kSettle}, {Do::kReleaseOnSpot, 0},
                  {Do::kExpectNoMenu}},
                 kStartMoney, 0},
        FlowCase{"AHeldPressOnATowerClosesItsMenuForGood",
                 Then(BuildOnFirstSpot(10000), {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kPressSpot, 0}, {Do::kSettle},
                                                {Do::kReleaseOnSpot, 0}, {Do::kExpectNoMenu}}),
                 kStartMoney - 70, 10000},
        FlowCase{"AHeldPressOnAnotherSpotOnlyClosesTheMenu",
                 {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kPressSpot, 2}, {Do::kSettle}, {Do::kReleaseOnSpot, 2},
                  {Do::kExpectNoMenu}, {Do::kClickSpot, 2}, {Do::kExpectMenuOn, 2}},
                 kStartMoney, 0},
        FlowCase{"ReleasingOnASpotRemovesATowersMenu",
                 Then(BuildOnFirstSpot(10000),
                      {{Do::kClickSpot, 0}, {Do::kSettle}, {Do::kReleaseOnSpot, 2}, {Do::kExpectNoMenu}}),
                 kStartMoney - 70, 10000},
        FlowCase{"OpensOnlyTheSpotTheTutorialPointsAt",
                 {{Do::kTutorialSpot, 2}, {Do::kClickSpot, 0}, {Do::kSettle}, {Do::kExpectNoMenu},
                  {Do::kClickSpot, 2}, {Do::kExpectMenuOn, 2}},
                 kStartMoney, 0},
        FlowCase{"PicksUpAGemLyingOnTheMap", {{Do::kPickUpGem}, {Do::kExpectNoMenu}}, kStartMoney, 0, 1}),
    testing_support::RowName());
// clang-format on

TEST_F(MapPressTest, ADoubleClickOnABuildItemBuildsOnceAndChargesOnce) {
  Click(SpotPoint(0));
  Settle();
  const Point item = ItemPoint(20000);
  Post(item, true);
  Post(item, false);
  Post(item, true, 2);
  Post(item, false, 2);
  Deliver(4);
  Settle();
  EXPECT_EQ(map().towers.size(), 1u);
  EXPECT_EQ(TowerIdOn(0), 20000);
  EXPECT_EQ(map().wallet->money, kStartMoney - 90);
}

TEST_F(MapPressTest, ABuildTheWalletCannotPayIsRefusedAndLeavesTheMenuOpenForAnotherChoice) {
  const testing_support::AudioTimeStands audioTime;
  map().wallet->money = 69;
  Click(SpotPoint(0));
  Settle();
  ASSERT_FALSE(testing_support::Sounding(kRefusedSoundTag));
  Click(ItemPoint(10000));
  EXPECT_TRUE(map().towers.empty());
  EXPECT_EQ(map().wallet->money, 69);
  EXPECT_TRUE(MenuShownOn(0));
  EXPECT_TRUE(testing_support::Sounding(kRefusedSoundTag));

  Click(ItemPoint(40000));
  EXPECT_EQ(TowerIdOn(0), 40000);
  EXPECT_EQ(map().wallet->money, 9);
  EXPECT_TRUE(MenuClosing());
}

// With level-ups on offer the tower takes them first, then a tier; a tier
// the wallet cannot pay is refused with the menu left open on its red
// price and the level-ups kept, and the tier paid for starts the level-ups
// again.
TEST_F(MapPressTest, LevelUpsComeBeforeTiersAndAnUnpaidTierIsRefusedAndKeepsThem) {
  for (const auto& proto : map().protos->protos()) {
    if (proto->id != 10000) continue;
    proto->tierUpdates = 1;
    proto->tierCost = 25.0f;
  }
  const auto openTowerMenu = [this] {
    Click(SpotPoint(0));
    Settle();
    ASSERT_TRUE(menu());
  };
  Click(SpotPoint(0));
  Settle();
  Click(ItemPoint(10000));
  Settle();
  ASSERT_NO_FATAL_FAILURE(openTowerMenu());
  ASSERT_EQ(menu()->kind, KpTowerMenu::kLevelUp);
  Click(ItemPoint(1));
  Settle();
  KpTower& tower = *level().towerOn(0);
  EXPECT_EQ(tower.level, 1);
  EXPECT_EQ(map().wallet->money, kStartMoney - 70 - 25);

  map().wallet->money = 59;
  ASSERT_NO_FATAL_FAILURE(openTowerMenu());
  ASSERT_EQ(menu()->kind, KpTowerMenu::kTower);
  const testing_support::AudioTimeStands audioTime;
  ASSERT_FALSE(testing_support::Sounding(kRefusedSoundTag));
  Click(ItemPoint(1));
  EXPECT_TRUE(testing_support::Sounding(kRefusedSoundTag));
  Settle();
  EXPECT_EQ(TowerIdOn(0), 10000);
  EXPECT_EQ(tower.level, 1) << "the level-up stays bought";
  EXPECT_EQ(map().wallet->money, 59);
  EXPECT_TRUE(MenuShownOn(0)) << "the menu stays on its red price";
  SaveWindow("tower_menu_upgrade_refused.png");

  map().wallet->money = 60;
  Click(ItemPoint(1));
  EXPECT_EQ(TowerIdOn(0), 10001);
  EXPECT_EQ(tower.level, 0);
  EXPECT_EQ(map().wallet->money, 0);
}

TEST_F(MapPressTest, ASpotTheWalletCannotPayStaysForSaleAndIsRefusedWithTheMenuOpen) {
  const testing_support::AudioTimeStands audioTime;
  map().wallet->money = 39;
  Click(SpotPoint(1));
  Settle();
  Click(ItemPoint(1));
  EXPECT_FALSE(SpotEntry(1).spot->open);
  EXPECT_EQ(map().wallet->money, 39);
  EXPECT_TRUE(MenuShownOn(1));
  EXPECT_TRUE(testing_support::Sounding(kRefusedSoundTag));
}

// A purchase pressed on its icon or on the price beside it, with one coin
// too few: what the player chose on the spot before, with money to spare,
// and the item then pressed. The purchases follow each other on one level,
// each on a spot the ones before leave as it needs.
struct RefusalCase {
  const char* name;
  int spot;
  std::vector<int> chosenBefore;
  int item;
  bool onThePrice;
  // Where the refused menu, and the purchase's words over the tower, are
  // kept for a person to look at.
  const char* picture = nullptr;
  const char* boughtPicture = nullptr;
};

// The cannon takes a level-up before its tiers.
constexpr int kLevelUpLine = 20000;
const RefusalCase kRefusals[] = {
    {"BuildOnItsPrice", 0, {}, 10000, true},
    {"TierOnItsPrice", 0, {}, 1, true},
    {"TierAfterTheNextOnItsPrice", 2, {10000}, 2, true},
    {"MasteryOnItsPrice", 2, {}, 3, true, "tower_menu_mastery_refused.png", "tower_mastery_words.png"},
    {"MasteryOnItsIcon", 0, {2}, 3, false},
    {"LevelUpOnItsPrice", 3, {kLevelUpLine}, 1, true},
    {"SpotOnItsPrice", 1, {}, 1, true},
};

class RefusedPurchaseTest : public MapPressTest {
 protected:
  // The fifth level of the first episode offers the first masteries.
  int LevelStoodFor() const override { return kLevelWithMasteries; }
  static constexpr int kLevelWithMasteries = 4;

  // Where the player presses the item: its icon, or the price they read.
  Point PressPoint(int id, bool onThePrice) {
    if (!onThePrice) return ItemPoint(id);
    for (const auto& item : menu()->items)
      if (item->id == id) {
        const MenuPoint label = menu()->labelPlace(*item);
        return DesignOf(label.x, label.y);
      }
    ADD_FAILURE() << "the menu offers no item " << id;
    return {};
  }
  // The coins the item's price shows.
  int ShownPrice(int id) {
    for (const auto& item : menu()->items) {
      if (item->id != id) continue;
      const std::optional<MenuPriceLabel> label = menu()->priceLabel(*item, map().wallet->money, map().wallet->gems);
      if (!label || label->text.size() < 2) break;
      return std::stoi(base::ToNarrow(label->text.substr(1), base::kEncodingUtf8));
    }
    ADD_FAILURE() << "no price on item " << id;
    return 0;
  }
  // What the spot holds: its tower's tier and level-ups, or whether it is
  // bought.
  std::string Holding(int spot) {
    if (const KpTower* tower = level().towerOn(spot))
      return "tower " + std::to_string(tower->getTierProto()->id) + " level " + std::to_string(tower->level);
    return SpotEntry(spot).spot->open ? "open" : "for sale";
  }
  void Refuse(const RefusalCase& c) {
    map().wallet->money = kStartMoney;
    for (const int chosen : c.chosenBefore) {
      Click(SpotPoint(c.spot));
      Settle();
      Click(ItemPoint(chosen));
      Settle();
    }
    Click(SpotPoint(c.spot));
    Settle();
    ASSERT_TRUE(MenuShownOn(c.spot));
    const int price = ShownPrice(c.item);
    map().wallet->money = price - 1;
    const std::string before = Holding(c.spot);
    // The refusal of the purchase before has played out.
    Play(1.0f);
    ASSERT_TRUE(testing_support::AdvanceAudio(1.0));
    ASSERT_FALSE(testing_support::Sounding(kRefusedSoundTag));
    Click(PressPoint(c.item, c.onThePrice));
    EXPECT_TRUE(testing_support::Sounding(kRefusedSoundTag));
    Settle();
    ASSERT_TRUE(MenuShownOn(c.spot)) << "the menu stays on its red price";
    EXPECT_EQ(Holding(c.spot), before);
    EXPECT_EQ(map().wallet->money, price - 1);
    if (c.picture) {
      // Once the level's name and the words of the last upgrade have gone,
      // and the coins shown have counted down.
      Play(3.0f);
      ASSERT_TRUE(MenuShownOn(c.spot));
      SaveWindow(c.picture);
    }

    map().wallet->money = price;
    Click(PressPoint(c.item, c.onThePrice));
    EXPECT_NE(Holding(c.spot), before);
    EXPECT_EQ(map().wallet->money, 0);
    EXPECT_TRUE(MenuClosing());
    Settle();
    if (c.boughtPicture) SaveWindow(c.boughtPicture);
  }
};

// Every purchase the menu sells answers a press it cannot pay the same way,
// on its price as on its icon: the menu stays open on the red price and
// the refusal sounds; a coin more and the same press buys.
TEST_F(RefusedPurchaseTest, EveryPurchaseStaysOnItsRedPriceWithTheRefusalAndBuysWithACoinMore) {
  const testing_support::AudioTimeStands audioTime;
  // The world stands, so that no kill pays meanwhile; the menus open and
  // answer as ever.
  map().gameSpeed = 0.0f;
  map().updateSpeedButtons();
  for (const auto& proto : map().protos->protos()) {
    if (proto->id != kLevelUpLine) continue;
    proto->tierUpdates = 1;
    proto->tierCost = 25.0f;
  }
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.name);
    Refuse(c);
  }
}

// What lies off the design area is not the map's: a press or release there,
// on the side strips of a wide window or beyond the window's edges, neither
// opens nor closes a menu, though the spot in the corner is within reach.
TEST_F(MapPressTest, PressesOffTheDesignAreaReachNothing) {
  const Point corner = SpotPoint(3);
  const std::vector<Point> outside = {
      {corner.x - 30.0f, corner.y}, {-1.0f, 10.0f}, {500.0f, -2.0f}, {500.0f, 769.0f}, {1030.0f, 300.0f}};
  for (const Point& point : outside) {
    SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
    Click(point);
    EXPECT_TRUE(NoMenu());
  }
  Click(SpotPoint(0));
  Settle();
  for (const Point& point : outside) {
    SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
    Click(point);
    EXPECT_TRUE(MenuShownOn(0));
  }
  // The right button neither presses a menu item.
  const Point item = ItemPoint(10000);
  Post(item, true, 1, false);
  Deliver(1);
  EXPECT_TRUE(MenuShownOn(0));
  EXPECT_TRUE(map().towers.empty());
  EXPECT_EQ(map().wallet->money, kStartMoney);
}

struct LoadingCase {
  const char* name;
  void (*start)(KpMap& map);
};

class MapPressWhileLoading : public MapPressTest, public ::testing::WithParamInterface<LoadingCase> {};

TEST_P(MapPressWhileLoading, ChangesNothing) {
  Click(SpotPoint(0));
  Settle();
  const Point item = ItemPoint(10000);
  const Point hint = HintPoint();
  GetParam().start(map());
  for (const Point& point : {hint, item, SpotPoint(0), SpotPoint(2)}) Click(point);
  EXPECT_TRUE(map().towers.empty());
  EXPECT_EQ(map().wallet->money, kStartMoney);
  EXPECT_FALSE(map().waveHints->empty());
}

INSTANTIATE_TEST_SUITE_P(
    Loading, MapPressWhileLoading,
    ::testing::Values(LoadingCase{"TheLoadingScreenShows", [](KpMap& map) { map.loadingPhase = 1; }},
                      LoadingCase{"TheNextUpdateLoads", [](KpMap& map) { map.loadingPhase = 2; }},
                      LoadingCase{"TheResourcesAreNotLoaded", [](KpMap& map) { map.resourcesLoaded = false; }}),
    testing_support::RowName());

TEST_F(MapPressTest, ALevelThatFailedToLoadTakesNoPress) {
  ASSERT_FALSE(level().loadLevelText("not a level"));
  for (const Point& point : {Point{300.0f, 330.0f}, Point{24.0f, 260.0f}, Point{kNowhereX, kNowhereY}}) Click(point);
  EXPECT_TRUE(NoMenu());
  EXPECT_TRUE(map().towers.empty());
}

// However many presses one frame brings, the first build closes the menu and
// the rest find no open item: one tower, one payment.
TEST_F(MapPressTest, AThousandPressesInOneFrameBuildOnceAndPayOnce) {
  Click(SpotPoint(0));
  Settle();
  GameWindow& window = *game().gameWindow();
  const Point item = ItemPoint(30000);
  const Point hint = HintPoint();
  for (int i = 0; i < 1000; ++i) {
    for (const Point& point : {item, hint, SpotPoint(0), SpotPoint(1)}) {
      EXPECT_EQ(window.OnWidgetMouseDown({point.x, point.y, 0.0f}, 1), QL_OK);
      EXPECT_EQ(window.OnWidgetMouseUp({point.x, point.y, 0.0f}, 1), QL_OK);
    }
  }
  Deliver(1);
  EXPECT_EQ(map().towers.size(), 1u);
  EXPECT_EQ(TowerIdOn(0), 30000);
  const int reward = map().wallet->money - (kStartMoney - 110);
  EXPECT_GT(reward, 0) << "the hint pays once";
  EXPECT_LE(reward, 10);
  EXPECT_FALSE(SpotEntry(1).spot->open);
  Settle();
  EXPECT_EQ(map().towers.size(), 1u);
}

// Units on a road of the test's own, spawned by the test, and the presses
// that pick the one the towers shoot first.
class MapPressOnUnitsTest : public testing_support::PointerScenario {
 protected:
  static constexpr int kGloamling = 1;

  KpMap& map() { return *game().getMap(); }
  // The road at that height; the level's own wave keeps away.
  void LoadRoadAt(float height) {
    ASSERT_TRUE(level().loadLevelText(testing_support::StraightRoadLevel(
        kStartMoney, "", R"(<wave timeout="600" spawn="1"><e id="1" x="0" y="0"/></wave>)", static_cast<int>(height))));
    Deliver(8);
  }
  KpEnemy& Spawn() { return testing_support::SpawnInFirstWave(map(), kGloamling); }
  static bool Covers(const KpEnemy& unit, Point at) {
    const EnemyBounds box = unit.bounds();
    return std::fabs(at.x - box.centreX) < box.width * 0.5f - kInsideTheEdge &&
           std::fabs(at.y - box.centreY) < box.height * 0.5f - kInsideTheEdge;
  }
  static Point Middle(const KpEnemy& unit) {
    const EnemyBounds box = unit.bounds();
    return {box.centreX, box.centreY};
  }
  // Where the HUD's button stands, its layout read as a level's load reads
  // it.
  Point ButtonPoint(const char16_t* name) {
    map().readLevelInterface();
    const KpButtonFrame* button = map().hud->findButton(name);
    if (!button) ADD_FAILURE() << "the HUD has no button " << base::ToNarrow(name, base::kEncodingUtf8);
    return button ? Point{button->x + button->width / 2.0f, button->y + button->height / 2.0f} : Point{};
  }
  // Until the first unit covers the point: the world steps, the window
  // neither draws nor hears anything meanwhile.
  void WalkUntilCovered(const KpEnemy& unit, Point at) {
    ASSERT_TRUE(level().runUntil([&] { return Covers(unit, at); }, 60.0f));
  }
};

// The HUD's buttons lie over the map's top edge, where a road may run.
// Pausing or changing the speed as a unit walks beneath is the player's hand
// on the HUD: the unit the player picked stays the towers' first target.
TEST_F(MapPressOnUnitsTest, APressOnAHudButtonPicksNoUnitBeneathIt) {
  const Point pause = ButtonPoint(u"pause_btn");
  const Point fast = ButtonPoint(u"speed_btn");
  ASSERT_FLOAT_EQ(pause.y, fast.y);
  ASSERT_NO_FATAL_FAILURE(LoadRoadAt(pause.y + kRoadBelowTheMiddleOfAUnit));
  KpEnemy& ahead = Spawn();
  Play(2.0f);
  KpEnemy& behind = Spawn();
  ASSERT_NO_FATAL_FAILURE(WalkUntilCovered(ahead, pause));
  ASSERT_EQ(map().hud->itemAt(static_cast<int>(Middle(behind).x), static_cast<int>(Middle(behind).y)), -1)
      << "the unit behind stands clear of the HUD";
  Click(Middle(behind));
  ASSERT_EQ(map().selectedUnit, &behind);

  Click(pause);
  EXPECT_EQ(map().gameSpeed, 0.0f);
  EXPECT_EQ(map().selectedUnit, &behind) << "the pause button picked the unit beneath it";
  Play(0.3f);
  SaveWindow("paused_over_a_unit_the_selection_kept.png");
  Click(ButtonPoint(u"play_btn"));
  EXPECT_EQ(map().gameSpeed, 1.0f);
  ASSERT_NO_FATAL_FAILURE(WalkUntilCovered(ahead, fast));
  Click(fast);
  EXPECT_EQ(map().gameSpeed, 2.0f);
  EXPECT_EQ(map().selectedUnit, &behind) << "the fast button picked the unit beneath it";
}

// A press picks the first live unit under it: a dying one in front is not
// picked and does not hide the live one beneath, and where only the dying
// are, the unit picked before stays picked.
TEST_F(MapPressOnUnitsTest, APressOnADyingUnitPicksTheLiveOneBeneathOrKeepsTheSelection) {
  ASSERT_NO_FATAL_FAILURE(LoadRoadAt(400.0f));
  KpEnemy& ahead = Spawn();
  Play(4.0f);
  // Two of a kind spawned together walk as one, the first listed in front.
  KpEnemy& falling = Spawn();
  KpEnemy& beneath = Spawn();
  ASSERT_TRUE(level().runUntil([&] { return Middle(falling).x > 200.0f; }, 30.0f));
  const Point both = Middle(falling);
  ASSERT_TRUE(Covers(beneath, both));
  ASSERT_FALSE(Covers(ahead, both));
  Click(Middle(ahead));
  ASSERT_EQ(map().selectedUnit, &ahead);

  falling.damage(falling.health);
  Play(kFrameTime);
  ASSERT_EQ(falling.state, KpEnemy::kDying);
  Click(both);
  EXPECT_EQ(map().selectedUnit, &beneath) << "the dying unit in front hid the live one";

  Click(Middle(ahead));
  beneath.damage(beneath.health);
  Play(kFrameTime);
  ASSERT_EQ(beneath.state, KpEnemy::kDying);
  ASSERT_EQ(map().selectedUnit, &ahead);
  Click(both);
  EXPECT_EQ(map().selectedUnit, &ahead) << "a press on the dying dropped the towers' first target";
  SaveWindow("selection_kept_after_a_press_on_the_fallen.png");
}

}  // namespace
