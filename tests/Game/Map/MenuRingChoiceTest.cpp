// The ring a tower menu's items take, with their prices: the one its rules
// give when it is clear, else the clearest ring of those it may turn, narrow
// or widen to, the nearest first; each price beside its own icon.

#include "Game/Map/MenuRingChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Game/Map/KpTowerMenu.h"
#include "tests/Support/CaseNames.h"

namespace {

constexpr float kRadius = 80.0f;
constexpr float kFar = 10000.0f;

// Past the edges of the 1024 x 768 design area.
const std::vector<MenuBox> kScreenEdges = {
    {-kFar, -kFar, 0.0f, kFar}, {1024.0f, -kFar, kFar, kFar}, {-kFar, -kFar, kFar, 0.0f}, {-kFar, 768.0f, kFar, kFar}};

struct RingCase {
  const char* name;
  MenuPoint centre;
  MenuRing given;
  std::vector<int> marks;
  std::vector<MenuBox> keepOut;
  std::vector<MenuBox> avoid;
  // The given ring itself, where nothing does better.
  bool keepsGiven;
  // The boxes to avoid that the chosen ring still covers.
  int avoidedCovered;
  // Half the width and height of every item's price; none without.
  std::optional<MenuPoint> priceHalf = std::nullopt;
  // The widest ring the case may take, as a factor of the radius.
  float widest = 3.4f;
};

// A ring of boxes round the centre at that distance, each wide as an icon:
// towers on every side.
std::vector<MenuBox> BoxesAround(MenuPoint centre, float distance) {
  std::vector<MenuBox> boxes;
  for (float degrees = 0.0f; degrees < 360.0f; degrees += 30.0f)
    boxes.push_back(MenuBox::Around(PointOnMenuRing(centre.x, centre.y, degrees, distance), 20.0f, 20.0f));
  return boxes;
}

int Covered(const std::vector<MenuRingPiece>& pieces, const std::vector<MenuBox>& boxes) {
  int covered = 0;
  for (const MenuBox& box : boxes)
    for (const MenuRingPiece& piece : pieces)
      if (piece.box.overlaps(box)) {
        ++covered;
        break;
      }
  return covered;
}

class MenuRingChoiceTest : public ::testing::TestWithParam<RingCase> {};

// Whatever is chosen keeps every icon and mark off the keep-out boxes and
// off the other items' pieces.
TEST_P(MenuRingChoiceTest, KeepsTheItemsOnTheScreenApartAndOffWhatTheyShouldNotCover) {
  const RingCase& c = GetParam();
  std::vector<MenuRingItem> items;
  for (const int marks : c.marks) items.push_back({marks, c.priceHalf});
  const MenuLayout layout = ClearestMenuLayout(c.centre, kRadius, c.given, items, c.keepOut, c.avoid);
  const MenuRing& ring = layout.ring;
  ASSERT_EQ(ring.angles.size(), c.given.angles.size());
  if (c.keepsGiven) {
    EXPECT_EQ(ring.angles, c.given.angles);
    EXPECT_EQ(ring.factor, c.given.factor);
  }
  EXPECT_LE(ring.factor, c.widest);
  const std::vector<MenuRingPiece> pieces = MenuRingPieces(c.centre, kRadius, ring, items);
  EXPECT_EQ(Covered(pieces, c.keepOut), 0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      if (pieces[i].item == pieces[j].item) continue;
      EXPECT_FALSE(pieces[i].box.overlaps(pieces[j].box)) << "items " << pieces[i].item << ", " << pieces[j].item;
    }
  }
  EXPECT_EQ(Covered(pieces, c.avoid), c.avoidedCovered);
  if (!c.priceHalf) return;
  // Each price touches its own icon, nearer it than any other, and clear of
  // the screen's edges, every icon and mark, and the other prices.
  std::vector<MenuBox> prices;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuPoint icon = PointOnMenuRing(c.centre.x, c.centre.y, ring.angles[i], kRadius * ring.factor);
    const MenuBox price = MenuBox::Around({icon.x + layout.priceOffsets[i].x, icon.y + layout.priceOffsets[i].y},
                                          c.priceHalf->x, c.priceHalf->y);
    const float gap = price.gapTo(MenuBox::Around(icon, KpTowerMenu::kItemHitRadius, KpTowerMenu::kItemHitRadius));
    EXPECT_NEAR(gap, 2.0f, 0.01f) << "price " << i;
    for (std::size_t other = 0; other < items.size(); ++other) {
      if (other == i) continue;
      const MenuPoint at = PointOnMenuRing(c.centre.x, c.centre.y, ring.angles[other], kRadius * ring.factor);
      EXPECT_GT(price.gapTo(MenuBox::Around(at, KpTowerMenu::kItemHitRadius, KpTowerMenu::kItemHitRadius)), gap)
          << "price " << i << " by icon " << other;
    }
    for (const MenuRingPiece& piece : pieces)
      EXPECT_FALSE(price.overlaps(piece.box)) << "price " << i << " over a piece of item " << piece.item;
    for (const MenuBox& box : c.keepOut) EXPECT_FALSE(price.overlaps(box)) << "price " << i;
    for (const MenuBox& other : prices) EXPECT_FALSE(price.overlaps(other)) << "price " << i;
    prices.push_back(price);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rings, MenuRingChoiceTest,
    ::testing::Values(
        RingCase{"AClearRingStaysAsItsRulesGiveIt", {500, 400}, {{0, 120, 240}, 1.0f}, {1, 0, 2}, kScreenEdges, {},
                 true, 0},
        // The right edge's half circle runs from up to down: at the bottom
        // corner its last items stood half below the screen.
        RingCase{"InTheBottomRightCornerTheItemsTurnIntoTheScreen", {960, 730},
                 {{180, 225, 270, 315, 360}, 1.3f}, {0, 1, 1, 2, 1}, kScreenEdges, {}, false, 0},
        RingCase{"InTheTopLeftCornerTheItemsTurnIntoTheScreen", {60, 50},
                 {{0, 45, 90, 135, 180}, 1.3f}, {0, 1, 1, 2, 1}, kScreenEdges, {}, false, 0},
        RingCase{"AHudButtonOverAnItemTurnsTheRing", {500, 120}, {{270, 360, 450}, 1.3f}, {0, 0, 0},
                 {{560, 40, 700, 180}}, {}, false, 0},
        RingCase{"ANeighbouringTowerUnderAnItemTurnsTheRing", {500, 400}, {{0, 120, 240}, 1.0f}, {0, 0, 0},
                 kScreenEdges, {{470, 450, 530, 520}}, false, 0},
        RingCase{"NeighboursAllRoundLeaveTheRingAsGiven", {500, 400}, {{0, 120, 240}, 1.0f}, {0, 0, 0},
                 kScreenEdges, {{0, 0, 1024, 768}}, true, 1},
        // Only a wide arc would clear the towers round the plinth: the ring
        // stays round its own tower.
        RingCase{"TowersOnEverySideNeverThrowTheRingWide", {500, 400}, {{0, 120, 240}, 1.0f}, {0, 0, 0},
                 kScreenEdges, BoxesAround({500, 400}, 80.0f), false, 6, std::nullopt, 1.3f},
        RingCase{"PricesStandAboveTheirIcons", {500, 400}, {{0, 120, 240}, 1.0f}, {1, 0, 2}, kScreenEdges, {},
                 true, 0, MenuPoint{37.0f, 21.0f}},
        // Five long prices round a full ring: each finds its own side.
        RingCase{"FiveLongPricesEachBesideTheirIcon", {500, 400}, {{0, 72, 144, 216, 288}, 1.0f},
                 {0, 2, 3, 2, 2}, kScreenEdges, {}, false, 0, MenuPoint{124.0f, 21.0f}, 1.3f},
        RingCase{"LongPricesInTheBottomRightCorner", {900, 660}, {{180, 225, 270, 315, 360}, 1.3f},
                 {0, 2, 3, 2, 2}, kScreenEdges, {}, false, 0, MenuPoint{124.0f, 21.0f}, 2.2f}),
    testing_support::RowName());
// clang-format on

}  // namespace
