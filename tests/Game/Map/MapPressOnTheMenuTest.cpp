// A press on the open tower menu answers the menu alone, whatever lies
// beneath it: the next wave's face or a walking unit. The presses go through
// the game window's own events; where the menu stands is read from the menu
// as laid out, and the face or the unit is put beneath it, so the checks
// hold wherever the ring puts its items and prices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTowerMenuLayout.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaves.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/StraightRoadLevel.h"
#include "tests/Support/WorldAlone.h"

namespace {

using Point = testing_support::DesignPoint;

// One spot in the middle of the map, where every ring stands clear of the
// HUD and the screen's edges; its first wave waits ten minutes.
constexpr float kSpotX = 500.0f;
constexpr float kSpotY = 400.0f;
// The level stands for the fourth of the first episode, which opens all four
// tower lines and their first tiers.
constexpr int kLevelWithAllLines = 3;
constexpr int kStartMoney = 1000;
constexpr int kGloamling = 1;
// A unit shows above the road it walks: its middle stands this far up.
constexpr float kRoadBelowTheMiddleOfAUnit = 30.0f;
// Map units inside a box's edge that the window's whole pixels keep inside.
constexpr float kInsideTheEdge = 2.0f;
// Far below the ring, where the road keeps its units off the menu.
constexpr float kRoadAwayFromTheRing = 700.0f;
// How far the menu has opened when pressed while it opens.
constexpr float kHalfOpen = KpTowerMenu::kPhaseSeconds * 0.5f;
// Below the ring's lowest piece, where a press is on the map, not the menu.
constexpr float kBelowTheRing = 40.0f;

enum class Beneath { kFace, kWalkingUnit };
enum class On {
  kPrice,
  kIcon,
  // The item's icon where it shows while the menu is still opening.
  kIconOpening,
  // Below the ring, on nothing of the menu.
  kBesideTheRing,
};

struct MenuPressCase {
  const char* name;
  // The tower line built on the spot first, whose menu is then pressed; 0
  // presses the spot's build menu.
  int builtFirst;
  int item;
  On on;
  Beneath beneath;
  int clicks = 1;
};

// clang-format off
const MenuPressCase kMenuPresses[] = {
    {"BuildPriceOverTheFace", 0, 10000, On::kPrice, Beneath::kFace},
    {"BuildIconOverTheFace", 0, 20000, On::kIcon, Beneath::kFace},
    // A tier's item is named by its level id.
    {"TierPriceOverTheFace", 10000, 1, On::kPrice, Beneath::kFace},
    {"DoubleClickOnABuildPriceOverTheFace", 0, 40000, On::kPrice, Beneath::kFace, 2},
    {"OpeningIconOverTheFace", 0, 30000, On::kIconOpening, Beneath::kFace},
    {"BuildPriceOverAWalkingUnit", 0, 10000, On::kPrice, Beneath::kWalkingUnit},
    {"BuildIconOverAWalkingUnit", 0, 40000, On::kIcon, Beneath::kWalkingUnit},
    {"TheFaceBesideTheRing", 0, 10000, On::kBesideTheRing, Beneath::kFace},
};
// clang-format on

class MapPressOnTheMenuTest : public testing_support::PointerScenario {
 protected:
  KpMap& map() { return *game().getMap(); }
  KpTowerMenu& menu() { return *map().towerMenu; }
  Point SpotPoint() { return testing_support::SpotPoint(map(), 0); }

  void LoadWithRoadAt(float height) {
    const std::string spot = R"(<spot x=")" + std::to_string(static_cast<int>(kSpotX)) + R"(" y=")" +
                             std::to_string(static_cast<int>(kSpotY)) + R"("/>)";
    ASSERT_TRUE(level().loadLevelText(
        testing_support::StraightRoadLevel(kStartMoney, spot,
                                           R"(<wave timeout="600" spawn="1"><e id="1" x="0" y="0"/></wave>)",
                                           static_cast<int>(height)),
        0, kLevelWithAllLines));
    Deliver(8);
  }

  // The spot's menu shown as the case presses it: open, or half open.
  void OpenMenu(const MenuPressCase& c) {
    if (c.builtFirst != 0) {
      Click(SpotPoint());
      Play(0.3f);
      ASSERT_TRUE(map().towerMenu);
      const std::optional<Point> line = testing_support::MenuItemPoint(map(), c.builtFirst);
      ASSERT_TRUE(line);
      Click(*line);
      Play(0.3f);
      ASSERT_EQ(map().towers.size(), 1u);
    }
    Click(SpotPoint());
    Play(c.on == On::kIconOpening ? kHalfOpen : 0.3f);
    ASSERT_TRUE(map().towerMenu && menu().isOpen);
    ASSERT_EQ(menu().phase, c.on == On::kIconOpening ? KpTowerMenu::kOpening : KpTowerMenu::kOpen);
  }

  const KpMenuItem* Item(int id) {
    for (const auto& item : menu().items)
      if (item->id == id) return item.get();
    ADD_FAILURE() << "the menu offers no item " << id;
    return nullptr;
  }

  // Where the player presses, as the menu shows now; none when the menu
  // lacks the item.
  std::optional<Point> PressPoint(const MenuPressCase& c) {
    const KpMenuItem* item = Item(c.item);
    if (!item) return std::nullopt;
    switch (c.on) {
      case On::kPrice: {
        const MenuPoint label = menu().labelPlace(*item);
        const MenuBox& box = item->priceBox;
        return testing_support::DesignOf(map(), label.x + (box.left + box.right) * 0.5f,
                                         label.y + (box.top + box.bottom) * 0.5f);
      }
      case On::kIcon:
      case On::kIconOpening: {
        const MenuPoint icon = menu().itemPlace(*item);
        return testing_support::DesignOf(map(), icon.x, icon.y);
      }
      case On::kBesideTheRing:
        return testing_support::DesignOf(map(), menu().centreX,
                                         menu().centreY + menu().footprint.bottom + kBelowTheRing);
    }
    return std::nullopt;
  }

  // The next wave's face moves under the point, as the face of a group that
  // starts while the menu is open shows where its wave enters, whatever the
  // ring covers there.
  void FaceUnder(Point at) {
    ASSERT_FALSE(map().waveHints->empty());
    KpFrameEntry& face = *map().waveHints->hints().front();
    face.x = at.x - face.width * 0.5f;
    face.y = at.y - face.height * 0.5f;
    ASSERT_TRUE(map().waveHints->hitTest(static_cast<int>(at.x), static_cast<int>(at.y)));
  }

  static bool Covers(const KpEnemy& unit, Point at) {
    const EnemyBounds box = unit.bounds();
    return std::fabs(at.x - box.centreX) < box.width * 0.5f - kInsideTheEdge &&
           std::fabs(at.y - box.centreY) < box.height * 0.5f - kInsideTheEdge;
  }

  // A unit walks under the point: the level is loaded again with its road
  // there, the menu opened again in the same place, and the world steps
  // until the unit covers the point.
  void WalkingUnitUnder(const MenuPressCase& c, Point at) {
    ASSERT_NO_FATAL_FAILURE(LoadWithRoadAt(at.y + kRoadBelowTheMiddleOfAUnit));
    ASSERT_NO_FATAL_FAILURE(OpenMenu(c));
    const std::optional<Point> again = PressPoint(c);
    ASSERT_TRUE(again);
    ASSERT_NEAR(again->x, at.x, 0.5f) << "the road moved the menu";
    ASSERT_NEAR(again->y, at.y, 0.5f) << "the road moved the menu";
    KpEnemy& unit = testing_support::SpawnInFirstWave(map(), kGloamling);
    ASSERT_TRUE(level().runUntil([&] { return Covers(unit, at); }, 60.0f));
    ASSERT_TRUE(map().waves->enemyAt(at.x, at.y));
  }

  // The coin pop-ups, a wave's reward among them.
  int RewardsShown() {
    const std::vector<KpPopup*>& popups = map().popups->popups();
    return static_cast<int>(std::count_if(popups.begin(), popups.end(),
                                          [](const KpPopup* popup) { return popup->kind == KpPopup::kMoney; }));
  }

  // The tier of the tower on the spot; 0 for none.
  int TowerId() { return map().towers.empty() ? 0 : map().towers.front()->getTierProto()->id; }

  void Press(Point at, int clicks) {
    for (int click = 1; click <= clicks; ++click) {
      Post(at, true, click);
      Post(at, false, click);
    }
    Deliver(2 * clicks);
  }
};

// What the player sees after each press: the item bought and paid once, or
// for a press beside the ring the menu closed with nothing bought; the
// wave's face and its count unchanged, with no reward, unless the press was
// on the face beside the ring; the unit the towers shoot first unchanged.
TEST_F(MapPressOnTheMenuTest, APressOnTheMenuAnswersTheMenuAloneWhateverLiesBeneath) {
  for (const MenuPressCase& c : kMenuPresses) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(LoadWithRoadAt(kRoadAwayFromTheRing));
    ASSERT_NO_FATAL_FAILURE(OpenMenu(c));
    const std::optional<Point> at = PressPoint(c);
    ASSERT_TRUE(at);
    if (c.beneath == Beneath::kFace) {
      ASSERT_NO_FATAL_FAILURE(FaceUnder(*at));
    } else {
      ASSERT_NO_FATAL_FAILURE(WalkingUnitUnder(c, *at));
    }
    const bool onTheMenu = c.on != On::kBesideTheRing;
    const bool buys = c.on == On::kPrice || c.on == On::kIcon;
    if (menu().phase == KpTowerMenu::kOpen) {
      ASSERT_EQ(menu().itemAt(static_cast<int>(at->x), static_cast<int>(at->y)), buys ? c.item : -1);
    }
    const KpMenuItem* pressed = Item(c.item);
    ASSERT_TRUE(pressed && pressed->proto);
    const int price = buys ? menu().coinsAsked(*pressed) : 0;
    const int towerAfter = buys ? pressed->proto->id : TowerId();
    const float waveClock = map().waves->elapsed();
    const KpEnemy* selected = map().selectedUnit;
    const int rewards = RewardsShown();
    const int money = map().wallet->money;

    Press(*at, c.clicks);

    EXPECT_EQ(TowerId(), towerAfter);
    EXPECT_TRUE(map().towerMenu && menu().isOpen && menu().phase == KpTowerMenu::kClosing);
    EXPECT_EQ(map().selectedUnit, selected) << "the press picked the unit beneath the menu";
    if (onTheMenu) {
      EXPECT_EQ(map().wallet->money, money - price);
      EXPECT_FALSE(map().waveHints->empty()) << "the press called the wave beneath the menu";
      EXPECT_EQ(map().waves->elapsed(), waveClock) << "the press called the wave beneath the menu";
      EXPECT_EQ(RewardsShown(), rewards);
    } else {
      EXPECT_TRUE(map().waveHints->empty()) << "the face beside the ring heard no press";
      EXPECT_GT(map().waves->elapsed(), waveClock);
      EXPECT_EQ(RewardsShown(), rewards + 1);
    }
  }
}

}  // namespace
