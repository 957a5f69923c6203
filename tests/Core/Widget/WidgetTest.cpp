/*
 * Tests of widget trees under a FrameManager: how disabling, hover, removal and deletion reach
 * each listener, seen as the order of journal lines, and how the class type chain answers IsKindOf
 * at depth. The fixture pushes a frame holding a panel with two buttons, then clears the journal
 * so each test sees only what its own steps cause. Mouse points are frame points, and the panel's
 * offset of (10, 10) puts the left button at 10 to 30 across and the right one at 40 to 60.
 */
#include "Core/Widget/Widget.h"

#include <gtest/gtest.h>

#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/TrapHitTestListener.h"
#include "tests/Core/Widget/WidgetFixtures.h"

namespace {

using widget_testing::Journal;
using widget_testing::LogRecorder;
using widget_testing::TestFrame;
using widget_testing::TestWidget;

// A frame on the manager's stack with a panel holding two buttons.
class WidgetTest : public testing::Test {
 protected:
  WidgetTest() {
    EXPECT_EQ(frame_.AddChild(&panel_), QL_OK);
    EXPECT_EQ(panel_.AddChild(&left_), QL_OK);
    EXPECT_EQ(panel_.AddChild(&right_), QL_OK);
    EXPECT_EQ(manager_.PushFrame(&frame_, false, true, false), QL_OK);
    journal_.clear();
  }

  void Move(float x, float y) { ASSERT_EQ(manager_.OnMouseMove({x, y}), QL_OK); }

  Journal journal_;
  widget::FrameManager manager_;
  TestFrame frame_{"frame", journal_, 0, 0, 200, 200};
  TestWidget panel_{"panel", journal_, 10, 10, 100, 50};
  TestWidget left_{"left", journal_, 0, 0, 20, 20};
  TestWidget right_{"right", journal_, 30, 0, 20, 20};
};

TEST_F(WidgetTest, DisablingAParentTellsEachDescendantOnce) {
  TestWidget nested("nested", journal_);
  EXPECT_EQ(left_.AddChild(&nested), QL_OK);
  journal_.clear();

  // Only the panel's descendants are told, depth first: left, then its child nested, then right;
  // the panel's own listener writes nothing.
  EXPECT_EQ(panel_.SetDisabled(true), QL_OK);
  EXPECT_EQ(journal_, (Journal{"left disabled on", "nested disabled on", "right disabled on"}));
  EXPECT_TRUE(nested.IsDisabled());
  EXPECT_TRUE(nested.IsDisabledByParent());

  // Already disabled through the panel: the left button's own flag changes
  // nothing below it.
  journal_.clear();
  EXPECT_EQ(left_.SetDisabled(true), QL_OK);
  EXPECT_TRUE(journal_.empty());

  // Clearing the panel's flag reaches left and right, but left still holds its own flag, so
  // nothing goes further down to nested.
  EXPECT_EQ(panel_.SetDisabled(false), QL_OK);
  EXPECT_EQ(journal_, (Journal{"left disabled off", "right disabled off"}));
  EXPECT_TRUE(nested.IsDisabledByParent()) << "the left button is still disabled itself";
  EXPECT_EQ(left_.SetDisabled(false), QL_OK);
  EXPECT_FALSE(nested.IsDisabled());
}

TEST_F(WidgetTest, AChildAddedToADisabledParentIsDisabledAtOnce) {
  EXPECT_EQ(panel_.SetDisabled(true), QL_OK);
  journal_.clear();
  TestWidget late("late", journal_);
  // A child added to a disabled parent hears attach, show and then disabled on; its removal hears
  // the reverse and leaves it with no frame and no layer parent.
  EXPECT_EQ(panel_.AddChild(&late), QL_OK);
  EXPECT_EQ(journal_, (Journal{"late attach", "late show", "late disabled on"}));
  EXPECT_TRUE(late.IsDisabledByParent());

  journal_.clear();
  EXPECT_EQ(panel_.RemoveChild(&late), QL_OK);
  EXPECT_EQ(journal_, (Journal{"late disabled off", "late hide", "late detach"}));
  EXPECT_EQ(late.GetFrame(), nullptr);
  EXPECT_EQ(late.GetLayer()->GetParent(), nullptr);
}

TEST_F(WidgetTest, RemovingAWidgetThatIsNotAChildChangesNothingAndIsLogged) {
  LogRecorder& log = LogRecorder::Get();
  log.writes.clear();
  EXPECT_EQ(panel_.SetDisabled(true), QL_OK);
  journal_.clear();

  // left is a grandchild of the frame, not a direct child, so the frame refuses it and logs;
  // left's parent, frame and disabled state stay as they were.
  EXPECT_EQ(frame_.RemoveChild(&left_), QL_FAIL);
  EXPECT_TRUE(journal_.empty());
  EXPECT_EQ(left_.GetParent(), &panel_);
  EXPECT_EQ(left_.GetFrame(), &frame_);
  EXPECT_TRUE(left_.IsDisabledByParent());
  EXPECT_TRUE(log.Saw(u"not a child"));
}

TEST_F(WidgetTest, AChildWithoutALayerIsRefused) {
  widget::Widget bare;
  EXPECT_EQ(panel_.AddChild(&bare), QL_FAIL);
  EXPECT_EQ(bare.GetParent(), nullptr);
  EXPECT_EQ(panel_.GetWidgets().size(), 2u);
}

TEST_F(WidgetTest, TheHoverMovesBetweenSiblingsWithoutTouchingTheirParent) {
  // (15, 15) falls in the left button (10 to 30 each way), so the hover goes to it and the panel
  // and frame are marked as on its path.
  Move(15, 15);
  EXPECT_EQ(journal_, (Journal{"left hover on", "panel path on", "frame path on"}));
  EXPECT_TRUE(panel_.IsOnHoverPath());

  journal_.clear();
  // (45, 15) is inside the right button, so only the two siblings change; the panel stays on the
  // path and hears nothing.
  Move(45, 15);
  EXPECT_EQ(journal_, (Journal{"left hover off", "right hover on"}));
  EXPECT_EQ(frame_.GetHoverWidget(), &right_);

  // The frame's own area takes the move and hovers the frame itself.
  journal_.clear();
  // (150, 150) lies outside the panel, which ends at 110 across and 60 down.
  Move(150, 150);
  EXPECT_EQ(journal_, (Journal{"right hover off", "panel path off", "frame path off", "frame hover on"}));
}

TEST_F(WidgetTest, TheHoverLeavesOneFrameBeforeEnteringAnother) {
  TestFrame other("other", journal_, 300, 0, 100, 100);
  TestWidget target("target", journal_, 10, 10, 20, 20);
  EXPECT_EQ(other.AddChild(&target), QL_OK);
  EXPECT_EQ(manager_.PushFrame(&other, false, false, false), QL_OK);
  Move(15, 15);
  journal_.clear();

  // The other frame sits at (300, 0) with its target at (10, 10) inside it, so (315, 15) is on the
  // target; the old frame's hover and path go off before the new ones come on.
  Move(315, 15);
  EXPECT_EQ(journal_,
            (Journal{"left hover off", "panel path off", "frame path off", "target hover on", "other path on"}));
  EXPECT_EQ(frame_.GetHoverWidget(), nullptr);
  EXPECT_EQ(manager_.GetHoverFrame(), &other);
}

TEST_F(WidgetTest, ADeletedWidgetLeavesNothingPointingAtIt) {
  // At (60, 0) in the panel this widget covers frame points 70 to 90 across and 10 to 30 down, so
  // (75, 15) hovers and presses it; SetCapturesOnPress makes that press capture it.
  auto* doomed = new TestWidget("doomed", journal_, 60, 0, 20, 20);
  TestWidget child("child", journal_, 100, 100);
  EXPECT_EQ(panel_.AddChild(doomed), QL_OK);
  EXPECT_EQ(doomed->AddChild(&child), QL_OK);
  doomed->SetCapturesOnPress(true);
  Move(75, 15);
  ASSERT_EQ(manager_.OnMouseDown({75, 15}, 1), QL_OK);
  frame_.SetFocusWidget(doomed);
  ASSERT_EQ(manager_.GetCapture().widget, doomed);
  journal_.clear();

  // Deleting it clears the frame's hover and focus and the manager's capture, takes it out of the
  // panel and orphans its child; only the path notices of the panel and frame are written.
  delete doomed;
  EXPECT_EQ(frame_.GetHoverWidget(), nullptr);
  EXPECT_EQ(frame_.GetFocusWidget(), nullptr);
  EXPECT_EQ(manager_.GetCapture().widget, nullptr);
  EXPECT_EQ(panel_.GetWidgets().size(), 2u);
  EXPECT_EQ(child.GetParent(), nullptr);
  EXPECT_EQ(child.GetFrame(), nullptr);
  EXPECT_FALSE(panel_.IsOnHoverPath());
  EXPECT_EQ(journal_, (Journal{"panel path off", "frame path off"})) << "the widget going hears nothing";

  // The mouse goes on working over what is left.
  Move(75, 15);
  EXPECT_EQ(manager_.OnMouseDown({15, 15}, 1), QL_OK);
  EXPECT_EQ(frame_.GetHoverWidget(), &panel_);
}

TEST_F(WidgetTest, RemoveAllWithoutFlagsOnlyEmptiesTheList) {
  journal_.clear();
  EXPECT_EQ(panel_.RemoveAll(false, false), QL_OK);
  EXPECT_TRUE(panel_.GetWidgets().empty());
  EXPECT_TRUE(journal_.empty());
}

TEST_F(WidgetTest, RemoveAllCanDeleteTheWholeSubtree) {
  auto* box = new TestWidget("box", journal_);
  auto* inner = new TestWidget("inner", journal_);
  bool innerDeleted = false;
  struct Watch : TestWidget {
    using TestWidget::TestWidget;
    ~Watch() override { *flag = true; }
    bool* flag = nullptr;
  };
  auto* watched = new Watch("watched", journal_);
  watched->flag = &innerDeleted;
  EXPECT_EQ(box->AddChild(inner), QL_OK);
  EXPECT_EQ(inner->AddChild(watched), QL_OK);
  // With both flags true the removal reaches the whole subtree: watched, a child of inner, is
  // destroyed, which sets innerDeleted.
  EXPECT_EQ(box->RemoveAll(true, true), QL_OK);
  EXPECT_TRUE(innerDeleted);
  delete box;
}

TEST_F(WidgetTest, WhatRemoveAllCouldNotTakeStaysInOrderAndCanBeRemovedLater) {
  struct Stubborn : TestWidget {
    using TestWidget::TestWidget;
    QLResultEnum RemoveAll(bool, bool) override { return QL_FAIL; }
  };
  TestWidget box("box", journal_);
  Stubborn second("second", journal_);
  TestWidget third("third", journal_), fourth("fourth", journal_);
  // Only first is on the heap; the others live on the stack and must never be deleted, which holds
  // because removal stops at second.
  EXPECT_EQ(box.AddChild(new TestWidget("first", journal_)), QL_OK);
  for (widget::Widget* child : {static_cast<widget::Widget*>(&second), static_cast<widget::Widget*>(&third),
                                static_cast<widget::Widget*>(&fourth)})
    EXPECT_EQ(box.AddChild(child), QL_OK);

  // first is removed and deleted; second's RemoveAll fails and the removal stops there, leaving
  // second, third and fourth in their order.
  EXPECT_EQ(box.RemoveAll(true, true), QL_FAIL);
  EXPECT_EQ(box.GetWidgets(), (widget::Widget::Widgets{&second, &third, &fourth}));
  EXPECT_EQ(box.RemoveChild(&third), QL_OK);
  EXPECT_EQ(box.GetWidgets(), (widget::Widget::Widgets{&second, &fourth}));
  EXPECT_TRUE(box.Contains(&fourth));
  EXPECT_FALSE(box.Contains(&third));
  EXPECT_EQ(third.GetParent(), nullptr);
}

TEST_F(WidgetTest, ATrapTakesTheClickAndOnlyActivatesItsFrame) {
  TestFrame other("other", journal_, 300, 0, 100, 100);
  EXPECT_EQ(manager_.PushFrame(&other, false, true, false), QL_OK);
  Move(15, 15);
  // A 200 x 200 trap layer over the whole frame, added to the frame's layer, takes the press ahead
  // of the buttons below it.
  layer::RectHitLayer trapLayer;
  trapLayer.SetRect(0, 0, 200, 200);
  widget::TrapHitTestListener trap(&frame_);
  trapLayer.SetListener(&trap);
  frame_.GetLayer()->AddChild(&trapLayer);
  journal_.clear();

  ASSERT_EQ(manager_.OnMouseDown({15, 15}, 1), QL_OK);
  EXPECT_EQ(journal_, (Journal{"other deactivate", "frame activate"})) << "the button below hears nothing";
  journal_.clear();
  // The next move hits the trap rather than a widget, so the hover leaves left and its path, and
  // no widget is hovered.
  Move(16, 16);
  EXPECT_EQ(journal_, (Journal{"left hover off", "panel path off", "frame path off"}));
  EXPECT_EQ(frame_.GetHoverWidget(), nullptr);
}

// A chain of classes deeper than any widget of the game.
struct Level1 : widget::Widget {
  static const widget::WidgetClassType& ClassType() {
    // Each type is a function-local static pointing at its parent's type, so the chain is built
    // once on first use; Level6 reporting level 6 puts Widget at level 0.
    static const widget::WidgetClassType type(&widget::Widget::ClassType());
    return type;
  }
  const widget::WidgetClassType& GetClassType() const override { return ClassType(); }
};
// Deeper adds one level on any parent that offers ClassType, so Level2 to Level6 need no code of
// their own.
template <class Parent>
struct Deeper : Parent {
  static const widget::WidgetClassType& ClassType() {
    static const widget::WidgetClassType type(&Parent::ClassType());
    return type;
  }
  const widget::WidgetClassType& GetClassType() const override { return ClassType(); }
};
using Level2 = Deeper<Level1>;
using Level3 = Deeper<Level2>;
using Level4 = Deeper<Level3>;
using Level5 = Deeper<Level4>;
using Level6 = Deeper<Level5>;
// Sibling5 sits at level 5 like Level5 but on a separate branch from Level4, so neither is a kind
// of the other.
struct Sibling5 : Level4 {
  static const widget::WidgetClassType& ClassType() {
    static const widget::WidgetClassType type(&Level4::ClassType());
    return type;
  }
  const widget::WidgetClassType& GetClassType() const override { return ClassType(); }
};

TEST(WidgetClassTypeTest, TypeTestsHoldAtAnyDepth) {
  Level6 deep;
  Sibling5 sibling;
  const widget::Widget& asWidget = deep;
  EXPECT_EQ(Level6::ClassType().GetLevel(), 6);
  EXPECT_TRUE(asWidget.IsKindOf<Level6>());
  EXPECT_TRUE(asWidget.IsKindOf<Level5>());
  EXPECT_TRUE(asWidget.IsKindOf<Level1>());
  EXPECT_TRUE(asWidget.IsKindOf<widget::Widget>());
  EXPECT_FALSE(asWidget.IsKindOf<widget::Frame>());
  EXPECT_FALSE(asWidget.IsKindOf<Sibling5>());
  EXPECT_FALSE(sibling.IsKindOf<Level5>());
  EXPECT_TRUE(sibling.IsKindOf<Level4>());
  EXPECT_FALSE(static_cast<const widget::Widget&>(Level3()).IsKindOf<Level4>());
}

}  // namespace
