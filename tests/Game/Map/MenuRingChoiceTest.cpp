// The ring a tower menu's items take, with their prices: the one its rules
// give where it keeps clear, else, widening only as far as it must, the sale
// straight below the tower or nearest it and the other items spread over
// the directions where they keep clear; each price on a plate outward from
// its own icon.

#include "Game/Map/MenuRingChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "tests/Support/CaseNames.h"

namespace {

constexpr float kRadius = 80.0f;
constexpr float kEdgeRadius = 104.0f;
constexpr float kFar = 10000.0f;
constexpr float kIconHalf = 32.0f;
constexpr float kMarkHalf = 13.0f;
constexpr float kDegreesPerRadian = 180.0f / 3.14159265f;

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

std::vector<MenuBox> With(std::vector<MenuBox> boxes, const MenuBox& more) {
  boxes.push_back(more);
  return boxes;
}

struct RingCase {
  const char* name;
  MenuPoint centre;
  MenuRing given;
  // Marks of each item; every item but the sale has a price.
  std::vector<int> marks;
  std::optional<std::size_t> sale;
  std::vector<MenuBox> keepOut;
  // The given ring itself, where it keeps clear.
  bool keepsGiven;
  // The radius the ring takes, as a factor of the given one: at most.
  float mostFactor;
  // Degrees the sale stands off straight down: at most.
  float saleMostOff = 0.0f;
};

class MenuRingChoiceTest : public ::testing::TestWithParam<RingCase> {};

// Whatever is chosen keeps every icon, mark and price plate off the
// keep-out boxes and off every other item's, and each price's plate
// touches its own icon, outward on the ray through it or leaning off it by
// at most 30 degrees, its nearest glyph at most 10 from the icon.
TEST_P(MenuRingChoiceTest, KeepsEveryPieceClearAndEachPriceOnItsIcon) {
  const RingCase& c = GetParam();
  std::vector<MenuRingItem> items;
  for (std::size_t i = 0; i < c.marks.size(); ++i)
    items.push_back({{kIconHalf, kIconHalf},
                     std::vector<MenuPoint>(static_cast<std::size_t>(c.marks[i]), {kMarkHalf, kMarkHalf}),
                     i == c.sale ? MenuPriceShape{} : ThreeDigitPrice()});
  const MenuLayout layout = KeptClearLayout(c.centre, c.given, c.sale, items, c.keepOut);
  const MenuRing& ring = layout.ring;
  ASSERT_EQ(ring.angles.size(), c.given.angles.size());
  if (c.keepsGiven) {
    EXPECT_EQ(ring.angles, c.given.angles);
  } else {
    EXPECT_NE(ring.angles, c.given.angles);
  }
  EXPECT_GE(ring.radius, c.given.radius - 0.001f);
  EXPECT_LE(ring.radius, c.given.radius * c.mostFactor + 0.001f);
  if (c.sale) {
    const MenuPoint sale = PointOnMenuRing(0.0f, 0.0f, ring.angles[*c.sale], 1.0f);
    EXPECT_LE(std::abs(std::atan2(sale.x, sale.y)) * kDegreesPerRadian, c.saleMostOff + 0.01f);
  }

  // Each item's pieces: its icon, its marks, and its price's plate.
  std::vector<std::vector<MenuBox>> pieces(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuPoint icon = PointOnMenuRing(c.centre.x, c.centre.y, ring.angles[i], ring.radius);
    const MenuBox iconBox = MenuBox::Around(icon, kIconHalf, kIconHalf);
    pieces[i].push_back(iconBox);
    const int marks = c.marks[i];
    for (int mark = 0; mark < marks; ++mark) {
      const MenuPoint offset = AbilityMarkOffset(mark, marks, ring.angles[i]);
      pieces[i].push_back(MenuBox::Around({icon.x + offset.x, icon.y + offset.y}, kMarkHalf, kMarkHalf));
    }
    if (items[i].price.glyphs.empty()) continue;
    const MenuPoint at{icon.x + layout.priceOffsets[i].x, icon.y + layout.priceOffsets[i].y};
    const MenuBox shape = PricePlate(items[i].price);
    const MenuBox plate{shape.left + at.x, shape.top + at.y, shape.right + at.x, shape.bottom + at.y};
    pieces[i].push_back(plate);
    const float separation = std::max({iconBox.left - plate.right, plate.left - iconBox.right,
                                       iconBox.top - plate.bottom, plate.top - iconBox.bottom});
    EXPECT_NEAR(separation, 0.0f, 0.01f) << "the plate of " << i << " touches its icon";
    const MenuPoint ray{icon.x - c.centre.x, icon.y - c.centre.y};
    const MenuPoint out{(plate.left + plate.right) * 0.5f - icon.x, (plate.top + plate.bottom) * 0.5f - icon.y};
    const float lean = std::acos(
        std::clamp((ray.x * out.x + ray.y * out.y) / std::hypot(ray.x, ray.y) / std::hypot(out.x, out.y), -1.0f, 1.0f));
    EXPECT_LE(lean * kDegreesPerRadian, 30.0f) << "the price of " << i << " outward on its icon's ray";
    EXPECT_LE(NearestGlyphGap(items[i].price, {kIconHalf, kIconHalf}, layout.priceOffsets[i]), 10.0f) << i;
  }
  for (std::size_t a = 0; a < items.size(); ++a)
    for (const MenuBox& piece : pieces[a]) {
      for (const MenuBox& box : c.keepOut) EXPECT_FALSE(piece.overlaps(box)) << "a piece of " << a;
      for (std::size_t b = a + 1; b < items.size(); ++b)
        for (const MenuBox& other : pieces[b]) EXPECT_FALSE(piece.overlaps(other)) << a << " and " << b;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rings, MenuRingChoiceTest,
    ::testing::Values(
        RingCase{"AClearRingStaysAsItsRulesGiveIt", {500, 400}, {{0, 120, 240}, kRadius}, {0, 1, 2}, 0,
                 kScreenEdges, true, 1.0f},
        RingCase{"TheFourBasicTowersKeepTheirPlaces", {500, 400}, {{90, 0, 180, 270}, kRadius}, {0, 1, 1, 2},
                 std::nullopt, kScreenEdges, true, 1.0f},
        // A fresh Wick Post by the left edge: its items on the right, the
        // sale still below it.
        RingCase{"TheSaleStaysDownWhileTheOthersSpreadOffAnEdge", {110, 400},
                 {{0, 72, 144, 216, 288}, kEdgeRadius}, {0, 2, 2, 3, 2}, 0, kScreenEdges, false, 1.6f},
        RingCase{"AHudButtonOverAnItemMovesTheRingOffIt", {500, 120}, {{270, 360, 450}, kEdgeRadius}, {0, 0, 0},
                 std::nullopt, With(kScreenEdges, {560, 40, 700, 180}), false, 1.0f},
        RingCase{"AWaveFaceUnderAPriceMovesItOff", {500, 400}, {{0, 120, 240}, kRadius}, {0, 2, 2}, 0,
                 With(kScreenEdges, {340, 280, 400, 340}), false, 1.0f},
        // By the bottom edge there is no room below the tower: the sale
        // stands at the clear direction nearest it.
        RingCase{"NoRoomBelowTurnsTheSaleToTheNearestClearSide", {500, 700},
                 {{0, 120, 240}, kEdgeRadius}, {0, 2, 2}, 0, kScreenEdges, false, 1.0f, 90.0f},
        // Where even the widest ring cannot keep the sale near straight
        // down, it takes its turn with the others.
        RingCase{"ACrowdedCornerWidensTheRingNoFurtherThanItsLimit", {900, 700},
                 {{0, 72, 144, 216, 288}, kEdgeRadius}, {0, 2, 2, 3, 2}, 0, kScreenEdges, false, 1.6f, 180.0f}),
    testing_support::RowName());
// clang-format on

}  // namespace
