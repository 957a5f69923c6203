// The ring a tower menu's items take: the one its rules give when it is
// clear, else the clearest ring of those it may turn, narrow or widen to.

#include "Game/Map/MenuRingChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
};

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
  for (const int marks : c.marks) items.push_back({marks, std::nullopt});
  const MenuRing ring = ClearestMenuLayout(c.centre, kRadius, c.given, items, c.keepOut, c.avoid).ring;
  ASSERT_EQ(ring.angles.size(), c.given.angles.size());
  if (c.keepsGiven) {
    EXPECT_EQ(ring.angles, c.given.angles);
    EXPECT_EQ(ring.factor, c.given.factor);
  }
  const std::vector<MenuRingPiece> pieces = MenuRingPieces(c.centre, kRadius, ring, items);
  EXPECT_EQ(Covered(pieces, c.keepOut), 0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      if (pieces[i].item == pieces[j].item) continue;
      EXPECT_FALSE(pieces[i].box.overlaps(pieces[j].box)) << "items " << pieces[i].item << ", " << pieces[j].item;
    }
  }
  EXPECT_EQ(Covered(pieces, c.avoid), c.avoidedCovered);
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
                 kScreenEdges, {{0, 0, 1024, 768}}, true, 1}),
    testing_support::RowName());
// clang-format on

}  // namespace
