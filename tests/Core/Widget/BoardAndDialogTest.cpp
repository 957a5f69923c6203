/*
 * Tests boards and dialogs under a FrameManager, with each event writing a line into a shared
 * Journal. JournalBoard writes a note from its draw and press hooks. The journal order then shows
 * that the manager draws the stack from bottom to top and sends a click to the board under the
 * pointer. Deleting a board while it is still on the stack is checked to empty the stack and to
 * detach its child widget. JournalDialog sets a flag from its destructor, so a dialog hidden
 * without effects can be seen to wait for the next Update before it goes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/FrameManager.h"
#include "tests/Core/Widget/WidgetFixtures.h"

namespace {

using widget_testing::Journal;

class JournalBoard : public widget::BaseBoard, widget_testing::JournalWriter {
 public:
  // The board covers (0, 0) to (100, 100), so any point tested here, such as (10, 10), lies on
  // every board made this way.
  JournalBoard(std::string name, Journal& journal) : JournalWriter(std::move(name), journal) {
    SetRect(0, 0, 100, 100);
  }

  // As the expected journal shows, Note writes the board's name and the given word, such as "lower
  // before", and its result becomes the hook's result.
  QLResultEnum OnDrawBefore(render::Graphics*, layer::Layer*) override { return Note("before"); }
  QLResultEnum OnDrawAfter(render::Graphics*, layer::Layer*) override { return Note("after"); }
  QLResultEnum OnWidgetMouseDown(const math::Point3&, int) override { return Note("press"); }
};

class JournalDialog : public widget::Dialog {
 public:
  // The flag is written through by the destructor, so it must outlive the dialog.
  JournalDialog(Journal& journal, bool* deleted) : journal_(journal), deleted_(deleted) {}
  ~JournalDialog() override { *deleted_ = true; }

  QLResultEnum OnShown() override {
    journal_.push_back("shown");
    return QL_OK;
  }

 private:
  Journal& journal_;
  bool* deleted_;
};

TEST(BaseBoardTest, FramesAreDrawnBottomToTopThroughTheirOwnHooks) {
  Journal journal;
  widget::FrameManager manager;
  JournalBoard lower("lower", journal), upper("upper", journal);
  EXPECT_EQ(manager.PushFrame(&upper, true, false, false), QL_OK);
  // The lower board is pushed last, yet it is drawn first: a frame pushed with false as the second
  // argument goes under one pushed with true.
  EXPECT_EQ(manager.PushFrame(&lower, false, false, false), QL_OK);

  EXPECT_EQ(manager.Draw(nullptr), QL_OK);
  EXPECT_EQ(journal, (Journal{"lower before", "lower after", "upper before", "upper after"}));

  journal.clear();
  // (10, 10) lies on both boards, but only the upper one hears the press and becomes the active
  // frame.
  ASSERT_EQ(manager.OnMouseDown({10, 10}, 1), QL_OK);
  EXPECT_EQ(journal, (Journal{"upper press"})) << "a board takes the clicks on its area";
  EXPECT_EQ(manager.GetActiveFrame(), &upper);
}

TEST(BaseBoardTest, ABoardDeletedOnTheStackLeavesItsWidgetsDetached) {
  Journal journal;
  widget::FrameManager manager;
  // The board is made with new because the test deletes it while it is still on the stack.
  auto* board = new JournalBoard("board", journal);
  widget_testing::TestWidget child("child", journal, 10, 10, 20, 20);
  EXPECT_EQ(board->AddChild(&child), QL_OK);
  ASSERT_EQ(manager.PushFrame(board, false, true, false), QL_OK);
  // The child spans (10, 10) to (30, 30), so (15, 15) puts the board's hover on it, and the
  // deletion must clear that hover too.
  ASSERT_EQ(manager.OnMouseMove({15, 15}), QL_OK);
  ASSERT_EQ(board->GetHoverWidget(), &child);

  delete board;
  EXPECT_TRUE(manager.GetStack().empty());
  EXPECT_EQ(manager.GetActiveFrame(), nullptr);
  EXPECT_EQ(manager.GetHoverFrame(), nullptr);
  EXPECT_EQ(child.GetFrame(), nullptr);
  EXPECT_EQ(child.GetParent(), nullptr);
  EXPECT_EQ(child.GetLayer()->GetParent(), nullptr);
  // A move after the deletion must reach no part of the deleted board.
  EXPECT_EQ(manager.OnMouseMove({15, 15}), QL_OK);
}

TEST(DialogTest, ADialogWithoutEffectsIsShownAtOnceAndGoesWhenHidden) {
  // Both an empty name and a set one are expected to give a dialog with no effects.
  for (const std::string name : {"", "options"}) {
    Journal journal;
    bool deleted = false;
    widget::FrameManager manager;
    auto* dialog = new JournalDialog(journal, &deleted);
    dialog->SetName(name);
    // With no effects, pushing the dialog calls OnShown at once.
    ASSERT_EQ(manager.PushModal(dialog, false), QL_OK);
    EXPECT_EQ(journal, Journal{"shown"}) << name;
    EXPECT_EQ(dialog->GetEffects(), nullptr);

    ASSERT_EQ(dialog->Hide(true), QL_OK);
    EXPECT_FALSE(deleted) << "the removal waits for the update";
    ASSERT_EQ(manager.Update(0.0f), QL_OK);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(manager.GetStack().empty());
  }
}

}  // namespace
