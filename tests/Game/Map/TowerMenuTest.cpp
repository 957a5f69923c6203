// The radial tower menu: which item a point hits, where the items stand on
// their ring, their ability marks and price labels, and what the menu offers
// and charges on the campaign's data.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/SingletonRegistry.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpSpot.h"
#include "Game/Map/KpTowerMenu.h"

namespace {

// Tolerance, in pixels, for the ability mark offsets, which the table gives rounded to one
// decimal.
constexpr float kPlace = 0.5f;

// An item id and the angle the hit test sets on it directly, so that no layout runs before the
// item is looked for.
struct PlacedItem {
  int id;
  float angle;
};

// A menu whose items the test places itself.
class TowerMenuTest : public ::testing::Test {
 protected:
  // Runs after every test of this fixture and of the layout test built on it, so whatever the
  // singleton registry holds is shut down between tests.
  ~TowerMenuTest() override { SingletonRegistry::Shutdown(); }

  // Items with a prototype of their id, as a build menu has them.
  static std::unique_ptr<KpTowerMenu> MenuAt(float x, float y, const std::vector<int>& protoIds) {
    auto menu = std::make_unique<KpTowerMenu>();
    menu->centreX = x;
    menu->centreY = y;
    int slot = 1;
    for (const int id : protoIds) {
      KpMenuItem* item = menu->addItem(slot++, id);
      item->proto = std::make_unique<KpProto>();
      item->proto->id = id;
    }
    return menu;
  }

  // The ids in the menu's current order, which a layout near an edge may have reversed.
  static std::vector<int> Ids(const KpTowerMenu& menu) {
    std::vector<int> ids;
    for (const auto& item : menu.items) ids.push_back(item->id);
    return ids;
  }
};

// An expected hit of -1 means no item. The phase is set straight on the menu, with no opening run.
struct HitCase {
  const char* name;
  float centreX, centreY;
  std::vector<PlacedItem> items;
  int phase;
  int x, y;
  int hit;
};

// Angle 0 points down, since y grows downwards, and 90 points right. At centre (500, 400) the item
// at angle 0 stands at (500, 480). So (500, 511) is 31 away and hits, while (500, 512) is 32 away
// and misses. A centre 100 from the left edge widens the ring from 80 to 104 even without a
// layout, putting the item at y 504. That makes y 503 a hit and the plain place 471 a miss, since
// 471 is 33 away from 504.
TEST_F(TowerMenuTest, HitTestFindsTheFirstItemWithin32OfThePointOnceOpen) {
  const HitCase cases[] = {
      {"edge ring is 1.3 times wider", 100, 400, {{7, 0}}, KpTowerMenu::kOpen, 100, 503, 7},
      {"edge ring misses the plain ring's place", 100, 400, {{7, 0}}, KpTowerMenu::kOpen, 100, 471, -1},
      {"exactly 32 away is no hit", 500, 400, {{7, 0}}, KpTowerMenu::kOpen, 500, 512, -1},
      {"31 away is a hit", 500, 400, {{7, 0}}, KpTowerMenu::kOpen, 500, 511, 7},
      {"first added of two wins", 500, 400, {{7, 0}, {8, 10}}, KpTowerMenu::kOpen, 507, 480, 7},
      {"first added wins whatever its angle", 500, 400, {{8, 10}, {7, 0}}, KpTowerMenu::kOpen, 500, 480, 8},
      {"opening menu finds nothing", 500, 400, {{7, 0}}, KpTowerMenu::kOpening, 500, 480, -1},
      {"closing menu finds nothing", 500, 400, {{7, 0}}, KpTowerMenu::kClosing, 500, 480, -1},
      {"right side at 90 degrees", 500, 400, {{7, 0}, {9, 90}}, KpTowerMenu::kOpen, 580, 400, 9},
  };
  // In the two "first added" cases both items lie within 32 of the point. Item 7 at (500, 480) and
  // item 8 at about (513.9, 478.8) are each about 7 from (507, 480). The earlier item wins even
  // where the later one is nearer.
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    KpTowerMenu menu;
    menu.centreX = c.centreX;
    menu.centreY = c.centreY;
    // Every item goes to slot 1. Only the angle tells them apart here.
    for (const PlacedItem& placed : c.items) menu.addItem(1, placed.id)->angle = placed.angle;
    menu.phase = c.phase;
    // The last added item is hovered beforehand, so the checks below can see whether itemAt
    // overwrote the hovered item.
    KpMenuItem* before = menu.items.back().get();
    menu.hoverItem = before;
    EXPECT_EQ(menu.itemAt(c.x, c.y), c.hit);
    // Only an open menu updates the hovered item: to null on a miss, or to the item hit.
    if (c.phase != KpTowerMenu::kOpen)
      EXPECT_EQ(menu.hoverItem, before) << "a menu that answers nothing keeps its hovered item";
    else if (c.hit == -1)
      EXPECT_EQ(menu.hoverItem, nullptr);
    else
      EXPECT_EQ(menu.hoverItem->id, c.hit);
  }
}

// One row of the layout table. Its name doubles as the test's name.
struct LayoutCase {
  const char* name;
  float centreX, centreY;
  std::vector<int> ids;
  int phase;
  // Seconds into opening or closing. Opening at 0.1 gives scale 0.5 and a distance of 80 × 0.5 =
  // 40. Closing at 0.05 gives 0.75 and a distance of 60.
  float phaseTime;
  // After laying out, in the menu's order.
  std::vector<int> order;
  // In degrees, in the order the items stand, and not wrapped at 360. The top edge arc runs 270,
  // 360, 450. With three items on a half ring, the items stand 180 / 2 = 90 apart. On the whole
  // ring they stand 360 / 3 = 120 apart.
  std::vector<float> angles;
  float distance;
  float alpha;
};

// Used as the gtest parameter name, so each row's name must be a unique identifier.
std::string LayoutName(const LayoutCase& c) { return c.name; }

// Inherits the fixture, so MenuAt and the registry shutdown serve the parameterised cases too.
class TowerMenuLayoutTest : public TowerMenuTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TowerMenuLayoutTest, PlacesTheItemsOnTheirArc) {
  const LayoutCase& c = GetParam();
  std::unique_ptr<KpTowerMenu> menu = MenuAt(c.centreX, c.centreY, c.ids);
  menu->phase = c.phase;
  menu->phaseTime = c.phaseTime;
  // The second layout neither turns the order back nor moves an item.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    menu->layOutAround();
    EXPECT_EQ(Ids(*menu), c.order);
    // Checked before indexing, so a wrong item count stops the pass rather than reading past the
    // table.
    ASSERT_EQ(menu->items.size(), c.angles.size());
    EXPECT_FLOAT_EQ(menu->openScale(), c.alpha);
    for (std::size_t i = 0; i < c.angles.size(); ++i) {
      const KpMenuItem& item = *menu->items[i];
      EXPECT_FLOAT_EQ(item.angle, c.angles[i]) << "item " << item.id;
      // itemPlace is compared with PointOnMenuRing at the expected angle and distance. The
      // distance from the centre is also checked on its own, so a shared error in both placements
      // still shows.
      const MenuPoint at = menu->itemPlace(item);
      const MenuPoint expected = PointOnMenuRing(c.centreX, c.centreY, c.angles[i], c.distance);
      EXPECT_NEAR(at.x, expected.x, 1e-3f);
      EXPECT_NEAR(at.y, expected.y, 1e-3f);
      EXPECT_NEAR(std::hypot(at.x - c.centreX, at.y - c.centreY), c.distance, 1e-3f);
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Layouts, TowerMenuLayoutTest,
    ::testing::Values(
        LayoutCase{"BasicTowersLeftUpDownRightInAnyOrder", 500, 400, {40000, 30000, 10000, 20000},
                   KpTowerMenu::kOpen, 0.0f, {40000, 30000, 10000, 20000}, {90, 0, 270, 180}, 80, 1},
        LayoutCase{"OtherItemsShareTheWholeRing", 500, 400, {1, 2, 3}, KpTowerMenu::kOpen, 0.0f, {1, 2, 3},
                   {0, 120, 240}, 80, 1},
        LayoutCase{"BottomEdgeReversedOnceOnTheUpperHalf", 500, 700, {1, 2, 3}, KpTowerMenu::kOpen, 0.0f, {3, 2, 1},
                   {90, 180, 270}, 104, 1},
        LayoutCase{"RightEdgeReversedOnceOnTheLeftHalf", 950, 400, {1, 2, 3}, KpTowerMenu::kOpen, 0.0f, {3, 2, 1},
                   {180, 270, 360}, 104, 1},
        LayoutCase{"TopEdgeOnTheLowerHalf", 500, 100, {1, 2, 3}, KpTowerMenu::kOpen, 0.0f, {1, 2, 3},
                   {270, 360, 450}, 104, 1},
        LayoutCase{"LeftEdgeOnTheRightHalf", 100, 400, {1, 2, 3}, KpTowerMenu::kOpen, 0.0f, {1, 2, 3},
                   {0, 90, 180}, 104, 1},
        LayoutCase{"TopLeftCornerTakesTheLeftEdgeArcUnreversed", 100, 100, {1, 2, 3}, KpTowerMenu::kOpen, 0.0f,
                   {1, 2, 3}, {0, 90, 180}, 104, 1},
        LayoutCase{"BasicTowersNearAnEdgeFollowTheArc", 500, 700, {10000, 20000}, KpTowerMenu::kOpen, 0.0f,
                   {20000, 10000}, {90, 270}, 104, 1},
        LayoutCase{"OneItemNearAnEdgeStandsAtTheArcStart", 500, 700, {1}, KpTowerMenu::kOpen, 0.0f, {1}, {90}, 104,
                   1},
        LayoutCase{"OpeningHalfway", 500, 400, {10000}, KpTowerMenu::kOpening, 0.1f, {10000}, {270}, 40, 0.5f},
        LayoutCase{"ClosingAQuarter", 500, 400, {10000}, KpTowerMenu::kClosing, 0.05f, {10000}, {270}, 60, 0.75f}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return LayoutName(info.param); });
// clang-format on

// A tower's ring is the design's turned so that its sale stands straight
// below the tower, by every edge but the bottom one, where there is no room
// below it and the sale stands at the nearest side that has room; every
// item stays inside the design area.
TEST_F(TowerMenuTest, ATowersSaleStandsStraightBelowItWhereThereIsRoom) {
  // Each box reaches far beyond the screen, so it stands for a whole half-plane outside one edge.
  const float far = 10000.0f;
  // Given as two corners each. These are the regions left of x 0, right of x 1024, above y 0 and
  // below y 768. An item box that overlaps any of them sticks out of the 1024 × 768 area.
  const std::vector<MenuBox> screenEdges = {
      {-far, -far, 0.0f, far}, {1024.0f, -far, far, far}, {-far, -far, far, 0.0f}, {-far, 768.0f, far, far}};
  // mostOff is how many degrees the sale may stand from straight below the tower. It is 0 at every
  // place but the bottom edge, where the sale may stand at a side, 90 degrees off.
  const struct {
    const char* name;
    float centreX, centreY;
    float mostOff;
  } places[] = {{"away from the edges", 500, 400, 0},    {"by the top edge", 500, 100, 0},
                {"by the left edge", 100, 400, 0},       {"by the right edge", 950, 400, 0},
                {"in the top left corner", 100, 100, 0}, {"by the bottom edge", 500, 700, 90}};
  for (const auto& place : places) {
    // One, two and four items besides the sale, so the turned ring is checked for more than one
    // spacing.
    for (const int others : {1, 2, 4}) {
      SCOPED_TRACE(std::string(place.name) + ", " + std::to_string(others) + " besides the sale");
      KpTowerMenu menu;
      menu.kind = KpTowerMenu::kTower;
      menu.centreX = place.centreX;
      menu.centreY = place.centreY;
      // The sale goes in first, at slot 0, before the other items.
      menu.addItem(0, KpTowerMenu::kSellId);
      for (int id = 1; id <= others; ++id) menu.addItem(id, id);
      menu.layOutAround(screenEdges);
      const KpMenuItem* sale = nullptr;
      for (const auto& item : menu.items) {
        if (item->id == KpTowerMenu::kSellId) sale = item.get();
        const MenuPoint at = menu.itemPlace(*item);
        // The item's box is a square of half-side kItemHitRadius around its place, the same reach
        // the hit test uses.
        const MenuBox icon = MenuBox::Around(at, KpTowerMenu::kItemHitRadius, KpTowerMenu::kItemHitRadius);
        for (const MenuBox& edge : screenEdges) EXPECT_FALSE(icon.overlaps(edge)) << "item " << item->id;
      }
      ASSERT_NE(sale, nullptr);
      const MenuPoint at = menu.itemPlace(*sale);
      // atan2(dx, dy) with y growing down gives 0 for a point straight below the centre and 180
      // straight above it. A sale at (580, 400) around a centre (500, 400) is 90 off.
      const float off = std::abs(std::atan2(at.x - place.centreX, at.y - place.centreY)) * 180.0f / 3.14159265f;
      EXPECT_LE(off, place.mostOff + 0.01f);
      // The ring may widen to keep items inside the area, but never past 1.6 times the edge ring.
      EXPECT_LE(menu.ringRadius(), KpTowerMenu::kRadius * KpTowerMenu::kEdgeRadiusFactor * 1.6f + 0.01f);
    }
  }
}

// On the half of the icon's rim that faces the ring's centre: under an item
// above the centre, as the design draws every item's, over one below it,
// beside one at the side.
TEST_F(TowerMenuTest, AbilityMarksFaceTheRingsCentreAndShowKnownAddonsOnly) {
  // The marks stand 35 from the icon's centre. One mark sits on the line towards the ring's
  // centre. Two marks sit 30 degrees to either side of that line, at 35 × sin 30 = 17.5 across and
  // 35 × cos 30 ≈ 30.3 along.
  const struct {
    float itemAngle;
    MenuPoint single, first, second;
  } sides[] = {
      {180.0f, {0.0f, 35.0f}, {-17.5f, 30.3f}, {17.5f, 30.3f}},
      {0.0f, {0.0f, -35.0f}, {17.5f, -30.3f}, {-17.5f, -30.3f}},
      {360.0f, {0.0f, -35.0f}, {17.5f, -30.3f}, {-17.5f, -30.3f}},
      {90.0f, {-35.0f, 0.0f}, {-30.3f, -17.5f}, {-30.3f, 17.5f}},
      {270.0f, {35.0f, 0.0f}, {30.3f, 17.5f}, {30.3f, -17.5f}},
  };
  for (const auto& side : sides) {
    SCOPED_TRACE(side.itemAngle);
    // The arguments are the mark's index, the mark count and the item's angle. Angle 360 gives the
    // same marks as 0. The order of the two marks turns with the item: the first is on the left
    // below a top item and on the right above a bottom one.
    const MenuPoint single = AbilityMarkOffset(0, 1, side.itemAngle);
    EXPECT_NEAR(single.x, side.single.x, kPlace);
    EXPECT_NEAR(single.y, side.single.y, kPlace);
    const MenuPoint first = AbilityMarkOffset(0, 2, side.itemAngle);
    const MenuPoint second = AbilityMarkOffset(1, 2, side.itemAngle);
    EXPECT_NEAR(first.x, side.first.x, kPlace);
    EXPECT_NEAR(first.y, side.first.y, kPlace);
    EXPECT_NEAR(second.x, side.second.x, kPlace);
    EXPECT_NEAR(second.y, side.second.y, kPlace);
  }

  // Short and long addon names lead to one key. The match is case-sensitive, so "Air" has no key.
  // Empty and unknown names give none.
  const struct {
    const char* addon;
    const char* key;
  } keys[] = {{"dot", "dot"},
              {"aim", "aimed"},
              {"splash", "splash"},
              {"fsplash", "firesplash"},
              {"firesplash", "firesplash"},
              {"stun", "stun"},
              {"boost", "towerBoost"},
              {"towerBoost", "towerBoost"},
              {"gold", "goldIncome"},
              {"goldIncome", "goldIncome"},
              {"tele", "teleportEnemy"},
              {"teleportEnemy", "teleportEnemy"},
              {"air", "air"},
              {"star1", "stars1"},
              {"star2", "stars2"},
              {"Air", nullptr},
              {"", nullptr},
              {"ice", nullptr}};
  for (const auto& k : keys) {
    const char* key = AbilityIconKey(k.addon);
    // Nulls become "(none)" on both sides, so a missing key compares as text and prints readably.
    EXPECT_EQ(key ? std::string(key) : std::string("(none)"), k.key ? std::string(k.key) : std::string("(none)"))
        << k.addon;
  }
}

// Prices are whole coins; the label turns red only for what the money cannot
// pay, and a spot's price only while the menu stands open.
TEST_F(TowerMenuTest, PriceLabelsShowWholeCoinsAndWhatTheWalletCannotPay) {
  // A build, tower or level-up item that cannot be paid shows the soft red "dear". A spot that
  // cannot be paid, while the menu is open, shows full red.
  const math::Point4 white{1, 1, 1, 1}, dear{0.94f, 0.44f, 0.44f, 1}, red{1, 0, 0, 1};
  // The spot asks 40 coins and 2 gems, and every spot case reads that price.
  tinyxml2::XMLDocument level;
  ASSERT_EQ(level.Parse(R"(<spot x="1" y="2"><p name="cost_gold" value="40"/><p name="cost_real" value="2"/></spot>)"),
            tinyxml2::XML_SUCCESS);
  KpSpot spot(*level.RootElement());
  KpFrameEntry spotImage;
  // The entry points at the spot by address, so the spot must outlive every menu that opens on the
  // entry.
  spotImage.spot = &spot;

  // price serves build and tower items. tierCost serves level-up items through the prototype.
  // buySpot makes the menu from the spot instead.
  const struct {
    const char* name;
    int kind;
    float price;
    float tierCost;
    bool buySpot;
    int phase;
    int money, gems;
    const char16_t* text;
    math::Point4 colour;
  } cases[] = {
      {"money one short", KpTowerMenu::kBuild, 100, 0, false, KpTowerMenu::kOpen, 99, 0, u"$100", dear},
      {"money just enough", KpTowerMenu::kBuild, 100, 0, false, KpTowerMenu::kOpen, 100, 0, u"$100", white},
      {"fraction dropped", KpTowerMenu::kBuild, 99.9f, 0, false, KpTowerMenu::kOpen, 99, 0, u"$99", white},
      {"short while opening too", KpTowerMenu::kTower, 150, 0, false, KpTowerMenu::kOpening, 10, 0, u"$150", dear},
      {"level-up shows the tier cost", KpTowerMenu::kLevelUp, 0, 35, false, KpTowerMenu::kOpen, 30, 0, u"$35", dear},
      {"spot gems short while open", KpTowerMenu::kBuySpot, 0, 0, true, KpTowerMenu::kOpen, 40, 1, u"$40; #2", red},
      {"spot money short while open", KpTowerMenu::kBuySpot, 0, 0, true, KpTowerMenu::kOpen, 39, 2, u"$40; #2", red},
      {"spot short while opening", KpTowerMenu::kBuySpot, 0, 0, true, KpTowerMenu::kOpening, 0, 0, u"$40; #2", white},
      {"spot short while closing", KpTowerMenu::kBuySpot, 0, 0, true, KpTowerMenu::kClosing, 0, 0, u"$40; #2", white},
      {"spot paid for", KpTowerMenu::kBuySpot, 0, 0, true, KpTowerMenu::kOpen, 40, 2, u"$40; #2", white},
  };
  // Money 99 against a price of 100 is short. A price of 99.9 shows as $99, and money 99 pays it,
  // so the compare uses whole coins. A spot short of 1 gem or 1 coin shows red only while open.
  // Opening and closing stay white, even with nothing in the wallet.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KpTowerMenu menu;
    menu.kind = c.kind;
    KpMenuItem* item = nullptr;
    if (c.buySpot) {
      // This sets the kind to the spot's own, overriding the kind set from the case, and adds the
      // spot's single item.
      menu.openBuySpotMenu(&spotImage);
      item = menu.items.back().get();
    } else {
      item = menu.addItem(1, 1);
      item->price = c.price;
      // A prototype is needed even for kinds that show no tier cost, since each non-spot item is
      // given one here.
      item->proto = std::make_unique<KpProto>();
      item->proto->tierCost = c.tierCost;
    }
    // The phase is set after the items are made, so it is the only thing that varies between the
    // three spot colour cases.
    menu.phase = c.phase;
    const std::optional<MenuPriceLabel> label = menu.priceLabel(*item, c.money, c.gems);
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(label->text, c.text);
    // The colour channels are compared exactly, so the label must use these very values.
    EXPECT_EQ(label->colour.r, c.colour.r);
    EXPECT_EQ(label->colour.g, c.colour.g);
    EXPECT_EQ(label->colour.b, c.colour.b);
    EXPECT_EQ(label->colour.a, c.colour.a);
  }
  KpTowerMenu sell;
  // An item of slot 0 and id 0 with no price set gets no label at all.
  EXPECT_FALSE(sell.priceLabel(*sell.addItem(0, 0), 0, 0).has_value()) << "selling shows no price";
}

// Coins show after "$" and gems after "#", joined by "; " when the spot asks both. A price the
// spot does not ask is left out.
TEST_F(TowerMenuTest, BuySpotTextNamesOnlyThePricesTheSpotAsks) {
  const struct {
    const char* spot;
    const char* text;
  } cases[] = {
      {R"(<spot x="1" y="2"><p name="cost_gold" value="120"/><p name="cost_real" value="2"/></spot>)", "$120; #2"},
      {R"(<spot x="1" y="2"><p name="cost_gold" value="120"/></spot>)", "$120"},
      {R"(<spot x="1" y="2"><p name="cost_real" value="3"/></spot>)", "#3"},
  };
  for (const auto& c : cases) {
    tinyxml2::XMLDocument level;
    ASSERT_EQ(level.Parse(c.spot), tinyxml2::XML_SUCCESS);
    KpSpot spot(*level.RootElement());
    KpFrameEntry spotImage;
    spotImage.spot = &spot;
    KpTowerMenu menu;
    // The menu keeps the entry it was opened on. It holds one item of id 1 and slot 1, at angle 90
    // (to the right of the centre), and with no prototype.
    menu.openBuySpotMenu(&spotImage);
    EXPECT_EQ(menu.kind, KpTowerMenu::kBuySpot);
    EXPECT_EQ(menu.spotEntry, &spotImage);
    ASSERT_EQ(menu.items.size(), 1u);
    const KpMenuItem& item = *menu.items.front();
    EXPECT_EQ(item.priceText, c.text);
    EXPECT_EQ(item.id, 1);
    EXPECT_EQ(item.slot, 1);
    EXPECT_EQ(item.angle, 90.0f);
    EXPECT_EQ(item.proto, nullptr);
  }
}

}  // namespace
