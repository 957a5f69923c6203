// The ring a tower menu's items take, with their prices: the one its rules
// give when it is clear, else the ring nearest it that is, turned round its
// centre or spread over an arc of its own, at the menu's radius unless no
// ring there clears its own tower; each price outward from its own icon.

#include "Game/Map/MenuRingChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/Support/CaseNames.h"

namespace {

constexpr float kRadius = 80.0f;
constexpr float kFar = 10000.0f;
constexpr float kIconHalf = 32.0f;
constexpr float kMarkHalf = 13.0f;
constexpr float kDegreesPerRadian = 180.0f / 3.14159265f;
// A price's glyphs are tagged with their item's index past this.
constexpr int kPriceOf = 100;

// Past the edges of the 1024 x 768 design area.
const std::vector<MenuBox> kScreenEdges = {
    {-kFar, -kFar, 0.0f, kFar}, {1024.0f, -kFar, kFar, kFar}, {-kFar, -kFar, kFar, 0.0f}, {-kFar, 768.0f, kFar, kFar}};

// A coin and three digits, drawn round the point the price is drawn at.
MenuPriceShape ThreeDigitPrice() {
  return PriceShape({{-52.0f, -13.0f, -28.0f, 13.0f},
                     {-28.0f, -16.0f, -2.0f, 19.0f},
                     {-2.0f, -16.0f, 24.0f, 19.0f},
                     {24.0f, -16.0f, 50.0f, 19.0f}});
}

// A tower that stands on the centre: its foot on the plinth, its lantern
// far above.
MenuBox TowerOn(MenuPoint centre, float halfWidth, float rise, float foot) {
  return {centre.x - halfWidth, centre.y - rise, centre.x + halfWidth, centre.y + foot};
}

struct RingCase {
  const char* name;
  MenuPoint centre;
  MenuRing given;
  // Marks of each item; every item has a price.
  std::vector<int> marks;
  MenuSurroundings around;
  // The given ring itself, where nothing does better.
  bool keepsGiven;
  // The radius the ring takes, as a factor of the menu's: at least, at most.
  float leastFactor;
  float mostFactor;
  // Neighbours still covered, once for each item and each price over one.
  int neighboursCovered = 0;
};

class MenuRingChoiceTest : public ::testing::TestWithParam<RingCase> {};

// Whatever is chosen keeps every icon, mark and price off the keep-out
// boxes, off the menu's own tower and off one another, and each price stands
// outward from its own icon: on the ray through it within 30 degrees, its
// nearest glyph no further than 10 from the icon's edge.
TEST_P(MenuRingChoiceTest, KeepsEveryPieceClearAndEachPriceByItsIcon) {
  const RingCase& c = GetParam();
  std::vector<MenuRingItem> items;
  for (const int marks : c.marks)
    items.push_back({{kIconHalf, kIconHalf},
                     std::vector<MenuPoint>(static_cast<std::size_t>(marks), {kMarkHalf, kMarkHalf}),
                     ThreeDigitPrice()});
  const MenuLayout layout = ClearestMenuLayout(c.centre, kRadius, c.given, items, c.around);
  const MenuRing& ring = layout.ring;
  ASSERT_EQ(ring.angles.size(), c.given.angles.size());
  if (c.keepsGiven) {
    EXPECT_EQ(ring.angles, c.given.angles);
  }
  EXPECT_GE(ring.factor, c.leastFactor - 0.001f);
  EXPECT_LE(ring.factor, c.mostFactor + 0.001f);
  EXPECT_EQ(layout.broken, 0);
  EXPECT_EQ(layout.neighboursCovered, c.neighboursCovered);

  std::vector<MenuRingPiece> pieces;
  for (std::size_t i = 0; i < items.size(); ++i)
    AddItemPieces(c.centre, kRadius * ring.factor, ring.angles[i], items[i], static_cast<int>(i), pieces);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuPoint icon = PointOnMenuRing(c.centre.x, c.centre.y, ring.angles[i], kRadius * ring.factor);
    const MenuPoint offset = layout.priceOffsets[i];
    const MenuBox& whole = items[i].price.whole;
    for (const MenuBox& glyph : items[i].price.glyphs)
      pieces.push_back({{glyph.left + icon.x + offset.x, glyph.top + icon.y + offset.y, glyph.right + icon.x + offset.x,
                         glyph.bottom + icon.y + offset.y},
                        static_cast<int>(i) + kPriceOf});
    const float gap = NearestGlyphGap(items[i].price, {kIconHalf, kIconHalf}, offset);
    EXPECT_GT(gap, 0.0f) << "price " << i;
    EXPECT_LE(gap, 10.0f) << "price " << i;
    const float priceX = (whole.left + whole.right) * 0.5f + offset.x;
    const float priceY = (whole.top + whole.bottom) * 0.5f + offset.y;
    const float rayX = icon.x - c.centre.x;
    const float rayY = icon.y - c.centre.y;
    const float lean = std::acos(
        std::clamp((priceX * rayX + priceY * rayY) / std::hypot(priceX, priceY) / std::hypot(rayX, rayY), -1.0f, 1.0f));
    EXPECT_LE(lean * kDegreesPerRadian, 30.0f) << "price " << i;
  }
  for (std::size_t a = 0; a < pieces.size(); ++a) {
    for (const MenuBox& box : c.around.keepOut)
      EXPECT_FALSE(pieces[a].box.overlaps(box)) << "piece of " << pieces[a].item;
    if (c.around.ownTower) {
      EXPECT_FALSE(pieces[a].box.overlaps(*c.around.ownTower)) << "piece of " << pieces[a].item;
    }
    for (std::size_t b = a + 1; b < pieces.size(); ++b) {
      // A price's glyphs keep clear of its own icon and marks too.
      const bool sameItem = pieces[a].item == pieces[b].item;
      if (!sameItem) {
        EXPECT_FALSE(pieces[a].box.overlaps(pieces[b].box)) << pieces[a].item << " and " << pieces[b].item;
      }
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rings, MenuRingChoiceTest,
    ::testing::Values(
        RingCase{"AClearRingStaysAsItsRulesGiveIt", {500, 400}, {{0, 120, 240}, 1.0f}, {1, 0, 2},
                 {kScreenEdges, std::nullopt, {}}, true, 1.0f, 1.0f},
        RingCase{"TheFourBasicTowersKeepTheirPlaces", {500, 400}, {{90, 0, 180, 270}, 1.0f}, {0, 1, 1, 2},
                 {kScreenEdges, std::nullopt, {}}, true, 1.0f, 1.0f},
        RingCase{"AHudButtonOverAnItemTurnsTheRing", {500, 120}, {{270, 360, 450}, 1.3f}, {0, 0, 0},
                 {{kScreenEdges[0], kScreenEdges[1], kScreenEdges[2], kScreenEdges[3], {560, 40, 700, 180}},
                  std::nullopt, {}}, false, 1.3f, 1.3f},
        RingCase{"ANeighbouringTowerUnderAnItemTurnsTheRing", {500, 400}, {{0, 120, 240}, 1.0f}, {0, 0, 0},
                 {kScreenEdges, std::nullopt, {{470, 450, 530, 520}}}, false, 1.0f, 1.0f},
        RingCase{"NeighboursAllRoundLeaveTheRingAsGiven", {500, 400}, {{0, 120, 240}, 1.0f}, {0, 0, 0},
                 {kScreenEdges, std::nullopt, {{0, 0, 1024, 768}}}, true, 1.0f, 1.0f, 6},
        // A Wick Post: a full ring of five at the menu's radius puts an item
        // over the tower, and five icons side by side need more than the
        // arc below and beside it there; a little wider, they fit.
        RingCase{"AWickPostWidensTheRingALittle", {500, 400}, {{0, 72, 144, 216, 288}, 1.0f}, {0, 2, 2, 3, 2},
                 {kScreenEdges, TowerOn({500, 400}, 45, 101, 14), {}}, false, 1.05f, 1.35f},
        // A Wick Post of the second tier: four items need more than the arc
        // below it at the menu's radius, and at 1.6 times it the sides beside
        // the tower hold them.
        RingCase{"ATallWideTowerWidensTheRing", {500, 400}, {{0, 90, 180, 270}, 1.0f}, {0, 2, 2, 3},
                 {kScreenEdges, TowerOn({500, 400}, 52, 116, 16), {}}, false, 1.05f, 1.6f}),
    testing_support::RowName());
// clang-format on

}  // namespace
