// A box moved the shortest way clear of what it may not cover: the popups
// kept inside the display and off the HUD.

#include "Game/Map/ShiftClear.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/Support/CaseNames.h"

namespace {

// Boxes read left, top, right, bottom; kPastTheRight covers everything from x 1024 rightward and
// kPastTheTop everything above y 0, so each stands for one display edge.
constexpr float kFar = 10000.0f;
const MenuBox kPastTheRight{1024.0f, -kFar, kFar, kFar};
const MenuBox kPastTheTop{-kFar, -kFar, kFar, 0.0f};
const MenuBox kHudButton{90.0f, 0.0f, 200.0f, 50.0f};

struct ShiftCase {
  const char* name;
  MenuBox box;
  std::vector<MenuBox> keepOut;
  MenuPoint shift;
};

class ShiftClearTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftClearTest, MovesTheShortestWayClear) {
  const ShiftCase& c = GetParam();
  const MenuPoint shift = ShiftClear(c.box, c.keepOut);
  EXPECT_FLOAT_EQ(shift.x, c.shift.x);
  EXPECT_FLOAT_EQ(shift.y, c.shift.y);
}

// Traced: the box ending at x 1060 sits 36 past 1024, so it moves -36; the box under the HUD
// button moves down 40 to the button's bottom at 50, not left 70 or right 100, since up is
// blocked; a 100-square box in a 50-square display has no clear place and stays.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ShiftClearTest,
    ::testing::Values(
        ShiftCase{"AClearBoxStays", {500, 300, 600, 340}, {kPastTheRight, kHudButton}, {0, 0}},
        ShiftCase{"PastTheRightEdgeBackInside", {1000, 300, 1060, 340}, {kPastTheRight}, {-36, 0}},
        ShiftCase{"UnderAHudButtonDownBelowIt", {100, 10, 160, 40}, {kPastTheTop, kHudButton}, {0, 40}},
        ShiftCase{"InACornerOutOfBoth", {1000, -20, 1060, 20}, {kPastTheRight, kPastTheTop}, {-36, 20}},
        ShiftCase{"TooBigForTheDisplayStays",
                  {0, 0, 100, 100},
                  {{-kFar, -kFar, 0, kFar}, {50, -kFar, kFar, kFar}, {-kFar, -kFar, kFar, 0}, {-kFar, 50, kFar, kFar}},
                  {0, 0}}),
    testing_support::RowName());

}  // namespace
