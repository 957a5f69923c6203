// A page's arrow follows what its lesson points at: moved with it by whole
// pixels, and turned half round it where the move would take it off the
// screen.

#include "Game/Map/TutorialArrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "Core/Layer/ImageLayer.h"
#include "tests/Support/CaseNames.h"

namespace {

struct ArrowCase {
  const char* name;
  math::Rect drawn;
  std::optional<MenuPoint> drawnTo;
  MenuPoint to;
  // Where the picture's corner goes, and whether it is turned round.
  float x;
  float y;
  bool turned;
};

class TutorialArrowTest : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(TutorialArrowTest, FollowsWhatItPointsAt) {
  const ArrowCase& c = GetParam();
  layer::ImageLayer arrow;
  arrow.SetPosition(c.drawn.x, c.drawn.y, 0.0f);
  PointArrow(arrow, c.drawn, c.drawnTo, c.to);
  EXPECT_FLOAT_EQ(arrow.GetPosition().x, c.x);
  EXPECT_FLOAT_EQ(arrow.GetPosition().y, c.y);
  EXPECT_FLOAT_EQ(arrow.GetRotation().z, c.turned ? std::numbers::pi_v<float> : 0.0f);
}

// The gate tower's arrow, drawn from above to end over the tower at
// (896, 527), 297 high.
constexpr math::Rect kFromAbove{860.0f, 195.0f, 66.0f, 297.0f};
constexpr MenuPoint kGateTower{896.0f, 527.0f};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Targets, TutorialArrowTest,
    ::testing::Values(
        ArrowCase{"StaysWhereDrawnForItsOwnTarget", kFromAbove, kGateTower, kGateTower, 860.0f, 195.0f, false},
        ArrowCase{"LessThanHalfAPixelOffMovesNot", kFromAbove, kGateTower, {896.4f, 526.6f}, 860.0f, 195.0f, false},
        ArrowCase{"MovesWithATargetLowerLeft", kFromAbove, kGateTower, {640.0f, 524.0f}, 604.0f, 192.0f, false},
        // Above a tower at (415, 194) the picture would start 138 above the
        // screen: it comes from below, turned round its far corner.
        ArrowCase{"TurnsRoundATargetNearTheTop", kFromAbove, kGateTower, {415.0f, 194.0f}, 451.0f, 526.0f, true},
        ArrowCase{"TurnsRoundATargetNearTheLeftEdge", math::Rect{60.0f, 300.0f, 200.0f, 40.0f},
                  MenuPoint{300.0f, 320.0f}, {40.0f, 320.0f}, 280.0f, 340.0f, true},
        ArrowCase{"StaysForAPageDrawnForAFixedPlace", kFromAbove, std::nullopt, {100.0f, 100.0f}, 860.0f, 195.0f,
                  false}),
    testing_support::RowName());
// clang-format on

}  // namespace
