// A button made of layers, on the pause menu's button images (620 x 100):
// hit strictly inside its normal image, growing while hovered.

#include "Game/Screens/HUDLayerButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "Core/Render/Image.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Screens/HUDIngameMenu.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Support/CaseNames.h"

namespace {

// The hit cases are offsets from this centre. With the 620 x 100 image the half extents are 310
// and 50, so an offset of -310 lands exactly on the left edge and is expected to miss, while -309
// is expected to hit.
constexpr float kCentreX = 300.0f;
constexpr float kCentreY = 200.0f;

class HUDLayerButtonTest : public screens_test::MenuScenario {
 protected:
  void SetUp() override {
    MenuScenario::SetUp();
    images_ = std::make_unique<HUDIngameMenu>();
    // front() on an empty list would be undefined, so the fixture stops here before dereferencing
    // it.
    ASSERT_FALSE(images_->buttonList.empty());
    const HUDButtonOver& style = *images_->buttonList.front();
    button_ = std::make_unique<HUDLayerButton>(*style.normalFrame, *style.overFrame, u"Skip");
    button_->SetPosition(kCentreX, kCentreY, 0.0f);
  }

  // The images go with the game's renderer.
  void TearDown() override {
    // The button is released before the menu whose first button style supplied its frames, and
    // both are released before the scenario tears down.
    button_.reset();
    images_.reset();
    MenuScenario::TearDown();
  }

  std::unique_ptr<HUDIngameMenu> images_;
  std::unique_ptr<HUDLayerButton> button_;
};

struct HitCase {
  const char* name;
  float x;
  float y;
  bool hit;
};

// Failure messages and listings show the case name instead of the struct's raw bytes.
void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

class HUDLayerButtonHitTest : public HUDLayerButtonTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HUDLayerButtonHitTest, HitsStrictlyInsideTheNormalImage) {
  const HitCase& c = GetParam();
  // These asserts pin the image size that the edge offsets in the cases depend on.
  ASSERT_EQ(button_->normalImage->GetWidth(), 620);
  ASSERT_EQ(button_->normalImage->GetHeight(), 100);
  EXPECT_EQ(button_->hitTest(static_cast<int>(kCentreX + c.x), static_cast<int>(kCentreY + c.y)), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Points, HUDLayerButtonHitTest,
                         ::testing::Values(HitCase{"Centre", 0, 0, true}, HitCase{"JustInsideLeft", -309, 0, true},
                                           HitCase{"LeftEdge", -310, 0, false}, HitCase{"RightEdge", 310, 0, false},
                                           HitCase{"TopEdge", 0, -50, false}, HitCase{"JustInsideBottom", 0, 49, true},
                                           HitCase{"BottomEdge", 0, 50, false}, HitCase{"Outside", 400, 0, false}),
                         testing_support::RowName());

TEST_F(HUDLayerButtonTest, AHiddenButtonIsNotHit) {
  button_->SetVisible(false);
  EXPECT_FALSE(button_->hitTest(static_cast<int>(kCentreX), static_cast<int>(kCentreY)));
}

// Hovering for 0.05 s adds 0.05, a rate of 1 per second. Leaving for 0.05 s takes off 0.025, half
// that rate. A whole second clamps the scale at 1.1 going up and at 1.0 going down. The point (0,
// 0) is 300 by 200 away from the centre, well outside the button.
TEST_F(HUDLayerButtonTest, GrowsTwiceAsFastAsItShrinksBetweenOneAndOnePointOne) {
  button_->updateHover(static_cast<int>(kCentreX), static_cast<int>(kCentreY));
  button_->animate(0.05f);
  EXPECT_FLOAT_EQ(button_->scale, 1.05f);
  EXPECT_FLOAT_EQ(button_->GetScale().x, 1.05f);
  button_->updateHover(0, 0);
  button_->animate(0.05f);
  EXPECT_FLOAT_EQ(button_->scale, 1.025f);
  button_->updateHover(static_cast<int>(kCentreX), static_cast<int>(kCentreY));
  button_->animate(1.0f);
  EXPECT_FLOAT_EQ(button_->scale, 1.1f);
  button_->updateHover(0, 0);
  button_->animate(1.0f);
  EXPECT_FLOAT_EQ(button_->scale, 1.0f);
  EXPECT_EQ(button_->GetChildren().size(), 3u) << "normal, over and label";
}

}  // namespace
