/*
 * Tests how a Button behaves on press, release, cancel and disable, and how a Slider commits a
 * value. ButtonTest puts a 30 x 30 hit rectangle at (10, 20) inside a frame at (200, 0), so the
 * screen point (215, 25) lands on the button. A RecordingMediator attached to the button writes
 * each visual state it is told to show. A click goes first to a member delegate on the fixture and
 * then to a ButtonListener. The journal thus records the order of state changes, frame activation
 * and click handlers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Core/Base/DelegateBindings.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/ButtonMediator.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/Slider.h"
#include "tests/Core/Widget/WidgetFixtures.h"

namespace {

using widget_testing::Journal;
using widget_testing::TestFrame;

// Writes every state it is asked to show and every click.
class RecordingMediator : public widget::ButtonMediator {
 public:
  explicit RecordingMediator(Journal& journal) : journal_(journal) {}
  QLResultEnum ShowState(int state) override {
    journal_.push_back("state " + std::to_string(state));
    return QL_OK;
  }

 private:
  Journal& journal_;
};

class RecordingButtonListener : public widget::ButtonListener {
 public:
  explicit RecordingButtonListener(Journal& journal) : journal_(journal) {}
  QLResultEnum OnButtonClick(widget::Button*) override {
    journal_.push_back("listener click");
    return QL_OK;
  }

 private:
  Journal& journal_;
};

// A frame at (200, 0) holding a 30 x 30 button at (10, 20) inside it.
class ButtonTest : public testing::Test {
 protected:
  ButtonTest() {
    // The rectangle spans 0 to 30 in its own space. Placed at (10, 20) in a frame at (200, 0), it
    // covers screen x 210 to 240 and y 20 to 50.
    auto* rect = new layer::RectHitLayer;
    rect->SetRect(0, 0, 30, 30);
    rect->SetPosition(10, 20, 0);
    button_.SetLayer(rect, true, false);
    // The mediator is attached to the button and also set as the layer's listener, so it hears
    // pointer events on the rectangle.
    auto* mediator = new RecordingMediator(journal_);
    EXPECT_EQ(mediator->Attach(&button_, true), QL_OK);
    rect->SetListener(mediator);
    button_.SetButtonListener(&listener_);
    base::SharedRef<widget::Button::ClickDelegate> click;
    // The delegate calls OnClick on this fixture, so each test can choose the click's result
    // through clickResult_.
    click.Reset(new base::MemberDelegate1<ButtonTest, widget::Button*, QLResultEnum>(this, &ButtonTest::OnClick));
    button_.SetClickDelegate(click);
    EXPECT_EQ(frame_.AddChild(&button_), QL_OK);
    EXPECT_EQ(manager_.PushFrame(&frame_, false, false, false), QL_OK);
    // Entries written during setup are dropped, so each test sees only its own events.
    journal_.clear();
  }
  // Members are destroyed in reverse order, so button_ goes before frame_. It is taken out of the
  // frame here, while both still exist.
  ~ButtonTest() override { EXPECT_EQ(frame_.RemoveChild(&button_), QL_OK); }

  QLResultEnum OnClick(widget::Button*) {
    journal_.push_back("delegate click");
    return clickResult_;
  }

  Journal journal_;
  widget::FrameManager manager_;
  TestFrame frame_{"frame", journal_, 200, 0, 100, 100};
  widget::Button button_;
  RecordingButtonListener listener_{journal_};
  // OnClick returns this value; any value other than QL_OK is expected to stop the click before it
  // reaches the listener.
  QLResultEnum clickResult_ = QL_OK;
};

TEST_F(ButtonTest, PressAndReleaseInsideClicksOnce) {
  // The move first puts the button in hover, which shows as state 1, before the press.
  ASSERT_EQ(manager_.OnMouseMove({215, 25}), QL_OK);
  ASSERT_EQ(manager_.OnMouseDown({215, 25}, 1), QL_OK);
  EXPECT_EQ(button_.GetVisualState(), widget::kButtonPressed);
  // (216, 26) is still inside the button, so the release counts as a click and the state goes back
  // to hover.
  ASSERT_EQ(manager_.OnMouseUp({216, 26}, 1), QL_OK);
  EXPECT_EQ(button_.GetVisualState(), widget::kButtonHover);
  EXPECT_EQ(journal_, (Journal{"state 1", "frame path on", "frame activate", "state 2", "state 1", "delegate click",
                               "listener click"}));
}

TEST_F(ButtonTest, ReleaseOutsideDoesNotClick) {
  ASSERT_EQ(manager_.OnMouseMove({215, 25}), QL_OK);
  ASSERT_EQ(manager_.OnMouseDown({215, 25}, 1), QL_OK);
  EXPECT_EQ(button_.GetVisualState(), widget::kButtonPressed);
  // (290, 90) is inside the frame but past x = 240, so it misses the button: no click happens, and
  // the state returns to normal.
  ASSERT_EQ(manager_.OnMouseUp({290, 90}, 1), QL_OK);
  EXPECT_EQ(button_.GetVisualState(), widget::kButtonNormal);
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "delegate click"), 0);
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "listener click"), 0);
}

// As when the window loses the focus while the button is held.
TEST_F(ButtonTest, ACancelledPressEndsTheCaptureWithoutAClick) {
  ASSERT_EQ(manager_.OnMouseMove({215, 25}), QL_OK);
  ASSERT_EQ(manager_.OnMouseDown({215, 25}, 1), QL_OK);
  journal_.clear();
  // Once the press is cancelled, a later release at the same point must not click and must write
  // nothing.
  ASSERT_EQ(manager_.OnMouseCancel(), QL_OK);
  EXPECT_EQ(manager_.GetCapture().widget, nullptr);
  EXPECT_FALSE(button_.IsCaptured());
  EXPECT_EQ(journal_, (Journal{"state 1"}));
  ASSERT_EQ(manager_.OnMouseUp({215, 25}, 1), QL_OK);
  EXPECT_EQ(journal_, (Journal{"state 1"}));
}

TEST_F(ButtonTest, AFailingDelegateStopsTheClickBeforeTheListener) {
  // Any result other than QL_OK will do: Click returns it unchanged, and the listener is not
  // called.
  clickResult_ = static_cast<QLResultEnum>(5);
  EXPECT_EQ(button_.Click(), 5);
  EXPECT_EQ(journal_, (Journal{"delegate click"}));
}

TEST_F(ButtonTest, ADisabledButtonActivatesItsFrameButNeitherCapturesNorShows) {
  // The press still activates the frame, but it starts no capture and changes no visual state.
  ASSERT_EQ(button_.SetDisabled(true), QL_OK);
  ASSERT_EQ(manager_.OnMouseDown({215, 25}, 1), QL_OK);
  ASSERT_EQ(manager_.OnMouseUp({215, 25}, 1), QL_OK);
  EXPECT_EQ(manager_.GetCapture().widget, nullptr);
  EXPECT_EQ(button_.GetVisualState(), widget::kButtonNormal);
  EXPECT_EQ(journal_, (Journal{"frame activate"}));
}

TEST_F(ButtonTest, DisablingTheParentForcesTheNormalState) {
  ASSERT_EQ(manager_.OnMouseMove({215, 25}), QL_OK);
  EXPECT_EQ(button_.GetVisualState(), widget::kButtonHover);
  // Disabling the parent frame drops the child from hover to normal without any mouse move.
  ASSERT_EQ(frame_.SetDisabled(true), QL_OK);
  EXPECT_EQ(button_.GetVisualState(), widget::kButtonNormal);
}

// Records what its listener part hears.
class RecordingSlider : public widget::Slider {
 public:
  // The slider calls this hook on itself, and the last value it hears is kept.
  QLResultEnum OnSliderChanged(widget::Slider*, float value) override {
    heard = value;
    return QL_OK;
  }
  float heard = 0.0f;
};

TEST(SliderTest, ACommittedValueBeyondTheMaximumIsToldAndStoredUnclamped) {
  RecordingSlider slider;
  // 1.5 is expected both in the hook and as the stored value, so no clamp is applied on either
  // path.
  ASSERT_EQ(slider.CommitValue(1.5f, true), QL_OK);
  EXPECT_EQ(slider.heard, 1.5f);
  EXPECT_EQ(slider.GetValue(), 1.5f);
}

}  // namespace
