// The scroll bar: dragging its slider, presses beside it, positions its
// owner sets, and a bar too short to scroll.

#include "Game/Screens/HUDScrollBar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "tests/Game/Screens/ScreenLayoutFixture.h"
#include "tests/Support/CaseNames.h"

namespace {

using screens_test::LayoutLayer;

// A 60-high slider on a bar from y 221, long enough for 243 pixels of
// travel: the slider's top runs from 221 to 464 and its middle, where the
// pointer holds it, from 251 to 494.
const LayoutLayer kSlider = {"scroll/slider_in", 895, 221, 30, 60};
// The bar is 303 high, so the slider travels 303 - 60 = 243. The bar spans x 900 to 920, while the
// slider spans 895 to 925.
const LayoutLayer kBar = {"scroll/bar", 900, 221, 20, 303};

class HUDScrollBarTest : public screens_test::ScreenLayoutFixture {
 protected:
  // Writes a layout holding just the bar and the slider, then keeps the opened container in
  // layout_ for the rest of the test; the bar is built from it.
  std::unique_ptr<HUDScrollBar> Bar(const LayoutLayer& bar) {
    WriteLayout("kp/list", {bar, kSlider});
    layout_.reset(file::FileManager::Instance()->OpenImageContainer(u"kp/list"));
    return std::make_unique<HUDScrollBar>(*layout_);
  }

  std::unique_ptr<file::ImageContainer> layout_;
};

struct DragCase {
  const char* name;
  std::int32_t pressX;
  std::int32_t pressY;
  std::int32_t moveX;
  std::int32_t moveY;
  bool held;
  float position;
  float sliderTop;
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class HUDScrollBarDragTest : public HUDScrollBarTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(HUDScrollBarDragTest, TheHeldSliderFollowsThePointerAlongTheBar) {
  const DragCase& c = GetParam();
  const std::unique_ptr<HUDScrollBar> bar = Bar(kBar);
  // Each row presses once and then moves once; the slider follows only if the press took hold.
  bar->press(c.pressX, c.pressY);
  bar->move(c.moveX, c.moveY);
  EXPECT_EQ(bar->pressed, c.held);
  EXPECT_FLOAT_EQ(bar->position, c.position);
  EXPECT_FLOAT_EQ(bar->sliderTop(), c.sliderTop);
}

// A press at y 251 holds the slider by its middle, so a move to 373 gives 122 of 243 and a top of
// 221 + 122 = 343. Moves to 100 and 600 clamp to 0 and 1. A move to x 0 still follows, since once
// held only y counts. A press at y 400, below the slider, or at x 895, outside the bar's 900 to
// 920, takes no hold and leaves the position at 0.
INSTANTIATE_TEST_SUITE_P(Drags, HUDScrollBarDragTest,
                         ::testing::Values(DragCase{"AboveTheBar", 910, 251, 910, 100, true, 0.0f, 221.0f},
                                           DragCase{"BelowTheBar", 910, 251, 910, 600, true, 1.0f, 464.0f},
                                           DragCase{"AlongTheBar", 910, 251, 910, 373, true, 122.0f / 243.0f, 343.0f},
                                           DragCase{"FarBesideTheBar", 910, 251, 0, 373, true, 122.0f / 243.0f, 343.0f},
                                           DragCase{"PressOnTheTrackBelowTheSlider", 910, 400, 910, 373, false, 0.0f,
                                                    221.0f},
                                           DragCase{"PressOnTheSlidersEdge", 895, 251, 910, 373, false, 0.0f, 221.0f}),
                         testing_support::RowName());

struct PlaceCase {
  const char* name;
  float position;
  float placed;
  float sliderTop;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class HUDScrollBarPlaceTest : public HUDScrollBarTest, public ::testing::WithParamInterface<PlaceCase> {};

// The owner scrolls with the wheel or its arrows by setting the position.
TEST_P(HUDScrollBarPlaceTest, TheSliderStandsWhereTheOwnersPositionSays) {
  const PlaceCase& c = GetParam();
  const std::unique_ptr<HUDScrollBar> bar = Bar(kBar);
  // place clamps the position into 0 to 1 and moves the slider: 0.5 gives 221 + 0.5 × 243 = 342.5.
  bar->position = c.position;
  bar->place();
  EXPECT_FLOAT_EQ(bar->position, c.placed);
  EXPECT_FLOAT_EQ(bar->sliderTop(), c.sliderTop);
}

INSTANTIATE_TEST_SUITE_P(Positions, HUDScrollBarPlaceTest,
                         ::testing::Values(PlaceCase{"Half", 0.5f, 0.5f, 342.5f},
                                           PlaceCase{"WheeledPastTheEnd", 1.7f, 1.0f, 464.0f},
                                           PlaceCase{"WheeledPastTheStart", -0.2f, 0.0f, 221.0f}),
                         testing_support::RowName());

TEST_F(HUDScrollBarTest, AReleasedSliderStaysAndAResetOneGoesBackToTheTop) {
  const std::unique_ptr<HUDScrollBar> bar = Bar(kBar);
  bar->press(910, 251);
  bar->move(910, 373);
  bar->release();
  // After the release, even a move to the line's end at 494 leaves the slider at 343.
  bar->move(910, 494);
  EXPECT_FLOAT_EQ(bar->sliderTop(), 343.0f);
  bar->reset();
  EXPECT_FLOAT_EQ(bar->position, 0.0f);
  EXPECT_FLOAT_EQ(bar->sliderTop(), 221.0f);
}

// The shop's own bar holds the slider 30 below its top on the line from
// y 251 to 494.
TEST_F(HUDScrollBarTest, TheShopsBarRunsTheSliderAlongItsLine) {
  // Reads the game's own shop layout from the data root rather than one written by the test.
  const std::unique_ptr<file::ImageContainer> shop(file::FileManager::Instance()->OpenImageContainer(
      base::ToWide(std::string(LF_GAME_DATA_ROOT) + "/kp/shop", base::kEncodingUtf8)));
  ASSERT_NE(shop, nullptr);
  HUDScrollBar bar(*shop);
  EXPECT_FLOAT_EQ(bar.sliderTop(), 221.0f);
  EXPECT_FLOAT_EQ(bar.travel(), 243.0f);
  // In this layout a press at x 887 lands on the bar.
  bar.press(887, 251);
  ASSERT_TRUE(bar.pressed);
  bar.move(887, 373);
  EXPECT_FLOAT_EQ(bar.position, 122.0f / 243.0f);
  EXPECT_FLOAT_EQ(bar.sliderTop(), 343.0f);
  // y 600 is past the line's end at 494, so the top clamps at 221 + 243 = 464.
  bar.move(887, 600);
  EXPECT_FLOAT_EQ(bar.sliderTop(), 464.0f);
}

TEST_F(HUDScrollBarTest, ABarNoLongerThanItsSliderNeverScrolls) {
  // Bar and slider are both 60 high, which leaves no travel.
  const std::unique_ptr<HUDScrollBar> bar = Bar({"scroll/bar", 900, 221, 20, 60});
  EXPECT_TRUE(Logged(u"not shorter than the bar"));
  EXPECT_EQ(bar->travel(), 0.0f);
  bar->press(910, 251);
  bar->move(910, 400);
  EXPECT_FALSE(bar->pressed);
  // With no travel, any position leaves the slider at the bar's top.
  bar->position = 0.5f;
  bar->place();
  EXPECT_FLOAT_EQ(bar->sliderTop(), 221.0f);
}

}  // namespace
