// Modal messages and dialogs on their shared layout: a message shows only
// its OK button, moved to the middle; the caption's band shows only with a
// caption; a dialog answers a release on either button; a layout short of
// buttons is survived.

#include "Game/Screens/HUDModalMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Game/Data/KpFrameEntry.h"
#include "tests/Game/Screens/ScreenLayoutFixture.h"
#include "tests/Support/CaseNames.h"

namespace {

using screens_test::LayoutLayer;

// Cancel at x 300 to 400, OK at x 500 to 600 (620 to 720 when moved), both
// at y 400 to 440.
std::vector<LayoutLayer> MessageLayout(int buttons) {
  // Every layer but the two button positions is always written, so the layouts differ only in how
  // many buttons they place; "input" is the one image a message hides.
  std::vector<LayoutLayer> layers = {
      {"back", 0, 100, 1024, 668},         {"caption_back", 0, 0, 1024, 768}, {"input", 300, 300, 300, 40},
      {"button/b1_normal", 0, 0, 100, 40}, {"button/b1_over", 0, 0, 100, 40}, {"text/caption", 200, 100, 600, 60},
      {"text/message", 200, 200, 600, 80},
  };
  // With one button only cancel is placed, so a short layout always lacks OK before it lacks
  // cancel.
  if (buttons > 0) layers.push_back({"button/b1_cancel/pos", 300, 400, 100, 40});
  if (buttons > 1) layers.push_back({"button/b1_ok/pos", 500, 400, 100, 40});
  return layers;
}

class HUDModalMessageTest : public screens_test::ScreenLayoutFixture {
 protected:
  // Each test writes the layout before building a window, because the constructor reads it, as the
  // logged complaint in the short-layout test shows.
  void UseLayoutWith(int buttons) { WriteLayout("kp/data/mm", MessageLayout(buttons)); }
};

TEST_F(HUDModalMessageTest, AMessageShowsItsTextsAndOnlyTheOkButtonMovedToTheMiddle) {
  UseLayoutWith(2);
  HUDModalMessage message(u"Caption", u"Message", -1);
  EXPECT_EQ(message.drawLayer, 1) << "over the map and the other windows";
  EXPECT_TRUE(message.buttons.empty()) << "the hover buttons replace the window's own";
  ASSERT_EQ(message.buttonList.size(), 2u);
  for (const auto& image : message.images) EXPECT_EQ(image->visible, image->name != u"input") << "the text field";
  EXPECT_EQ(message.texts,
            (std::vector<std::pair<base::WString, base::WString>>{{u"caption", u"Caption"}, {u"message", u"Message"}}));

  // A message draws OK 120 to the right of its layout place, at x 620 to 720. Its layout place,
  // 500 to 600, answers nothing, and the far corner (720, 440) still counts.
  EXPECT_EQ(message.click(350, 420), u"") << "where cancel would be";
  EXPECT_EQ(message.click(550, 420), u"") << "where OK stands in the layout";
  EXPECT_EQ(message.click(650, 420), u"ok");
  EXPECT_EQ(message.click(720, 440), u"ok");
  // A click only names the button; closing is left to the release.
  EXPECT_TRUE(message.isOpen);
}

TEST_F(HUDModalMessageTest, TheCaptionsBandShowsOnlyWithACaption) {
  UseLayoutWith(2);
  for (const base::WString caption : {u"Caption", u""}) {
    const HUDModalDialog dialog(caption, u"Question");
    const auto band = std::find_if(dialog.images.begin(), dialog.images.end(),
                                   [](const auto& image) { return image->name == u"caption_back"; });
    ASSERT_NE(band, dialog.images.end());
    EXPECT_EQ((*band)->visible, !caption.empty()) << "no empty band";
  }
}

TEST_F(HUDModalMessageTest, ADialogShowsBothButtonsWhereTheLayoutPutsThem) {
  UseLayoutWith(2);
  HUDModalDialog dialog(u"Caption", u"Question");
  EXPECT_EQ(dialog.click(350, 420), u"cancel");
  EXPECT_EQ(dialog.click(550, 420), u"ok");
  // x 650 is where a message's moved OK stands, but a dialog keeps OK at 500 to 600, so nothing
  // answers there.
  EXPECT_EQ(dialog.click(650, 420), u"");
}

// Tells which answers the releases gave, one after the other.
class AnswerRecordingDialog : public HUDModalDialog {
 public:
  AnswerRecordingDialog() : HUDModalDialog(u"Caption", u"Question") {}
  // Each override records first and then calls the base, so the base still closes the dialog and
  // the test sees both the answer and isOpen.
  void onConfirm() override {
    answer += "confirm";
    HUDModalDialog::onConfirm();
  }
  void onCancel() override {
    answer += "cancel";
    HUDModalDialog::onCancel();
  }
  std::string answer;
};

struct ReleaseCase {
  const char* name;
  int x;
  int y;
  const char* answer;
};

class HUDModalDialogReleaseTest : public HUDModalMessageTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(HUDModalDialogReleaseTest, AReleaseOnAButtonAnswersAndClosesTheDialog) {
  const ReleaseCase& c = GetParam();
  UseLayoutWith(2);
  AnswerRecordingDialog dialog;
  dialog.onMouseDown(c.x, c.y);
  dialog.onMouseUp(c.x, c.y);
  EXPECT_EQ(dialog.answer, c.answer);
  // The dialog is closed exactly when a release gave an answer.
  EXPECT_EQ(dialog.isOpen, std::string(c.answer).empty());
}

// 600 and 440 are OK's right and bottom edges (500 + 100, 400 + 40), so the edges count. x 450
// falls in the gap between cancel's end at 400 and OK's start at 500.
INSTANTIATE_TEST_SUITE_P(Releases, HUDModalDialogReleaseTest,
                         ::testing::Values(ReleaseCase{"OnCancel", 350, 420, "cancel"},
                                           ReleaseCase{"OnOk", 550, 420, "confirm"},
                                           ReleaseCase{"OnTheOkButtonsEdge", 600, 440, "confirm"},
                                           ReleaseCase{"BetweenTheButtons", 450, 420, ""},
                                           ReleaseCase{"WhereAMessagesOkWouldBe", 650, 420, ""}),
                         testing_support::RowName());

// A closed dialog lives on until the next update deletes it, and a release
// may reach it meanwhile: the question is answered once.
TEST_F(HUDModalMessageTest, ADialogAnswersOnlyItsFirstRelease) {
  UseLayoutWith(2);
  AnswerRecordingDialog dialog;
  // No press comes first here: a release alone is enough to answer.
  dialog.onMouseUp(550, 420);
  dialog.onMouseUp(550, 420);
  dialog.onMouseUp(350, 420);
  // Only the first release was recorded; the second one on OK and the one on cancel added nothing.
  EXPECT_EQ(dialog.answer, "confirm");
  EXPECT_FALSE(dialog.isOpen);
}

class HUDModalShortLayoutTest : public HUDModalMessageTest, public ::testing::WithParamInterface<int> {};

TEST_P(HUDModalShortLayoutTest, ALayoutShortOfButtonsIsLoggedAndSurvived) {
  UseLayoutWith(GetParam());
  HUDModalMessage message(u"Caption", u"Message", -1);
  // Zero buttons and one button log the same complaint.
  EXPECT_TRUE(Logged(u"needs a cancel and an OK button"));
  EXPECT_EQ(message.texts.size(), 2u);
  // These calls carry no expectation: they only have to run through on a layout short of buttons.
  message.onMouseDown(350, 420);
  message.onMouseUp(350, 420);
  message.click(350, 420);

  AnswerRecordingDialog dialog;
  dialog.onMouseUp(350, 420);
  dialog.onMouseUp(550, 420);
  // With one button, cancel stands at 300 to 400 and answers the first release, while nothing
  // stands at 550. With none, neither release answers.
  EXPECT_EQ(dialog.answer, GetParam() == 1 ? "cancel" : "");
}

INSTANTIATE_TEST_SUITE_P(Buttons, HUDModalShortLayoutTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("None") : std::string("OnlyOne");
                         });

}  // namespace
