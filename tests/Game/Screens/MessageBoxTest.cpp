// The message box over the game: one OK button that only closes it, or a
// cancel and an OK button where OK runs the map controller's command, by
// the mouse and by the keyboard; it shows no band for the caption it does
// not have.

#include <gtest/gtest.h>

#include <memory>

#include "Core/Base/ImageInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/TarnwickButton.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/WindowPicture.h"

namespace dialog_test {
namespace {

constexpr float kCentreX = 512.0f;
constexpr float kCancelX = 636.0f;
constexpr float kOkX = 396.0f;

enum class Answer { kFirstButton, kSecondButton, kEnter, kEscape };

struct AnswerCase {
  const char* name;
  const char16_t* command;
  Answer answer;
  int stateAfter;
};

class MessageBoxTest : public DialogScenario {
 protected:
  void SetUp() override {
    DialogScenario::SetUp();
    // A screen that stays as it is while nothing happens.
    game().getMap()->screenState = kScreenMainMenu;
  }
};

class MessageBoxAnswerTest : public MessageBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxAnswerTest, ClosesAndRunsTheCommandOnlyWhenConfirmed) {
  const AnswerCase& c = GetParam();
  TMessageBox* box = OpenMessageBox(u"progress_confirm_text", c.command);
  ASSERT_NE(box, nullptr);
  switch (c.answer) {
    case Answer::kFirstButton: ClickAt(At(*box->firstButton())); break;
    case Answer::kSecondButton: ClickAt(At(*box->secondButton())); break;
    case Answer::kEnter: Key(SDL_SCANCODE_RETURN); break;
    case Answer::kEscape: Key(SDL_SCANCODE_ESCAPE); break;
  }
  Play(kSettleSeconds);
  EXPECT_EQ(TopDialog<TMessageBox>(), nullptr);
  EXPECT_EQ(game().getMap()->screenState, c.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxAnswerTest,
    ::testing::Values(AnswerCase{"LoneOkOnlyCloses", u"", Answer::kFirstButton, kScreenMainMenu},
                      AnswerCase{"LoneOkByEnter", u"", Answer::kEnter, kScreenMainMenu},
                      AnswerCase{"OkRunsTheCommand", u"levels", Answer::kSecondButton, kScreenLevelSelect},
                      AnswerCase{"CancelOnlyCloses", u"levels", Answer::kFirstButton, kScreenMainMenu},
                      AnswerCase{"EnterAnswersTheFirstButtonCancel", u"levels", Answer::kEnter, kScreenMainMenu},
                      AnswerCase{"EscapeCancels", u"levels", Answer::kEscape, kScreenMainMenu}),
    testing_support::RowName());

TEST_F(MessageBoxTest, OkByTabAndEnterRunsTheCommand) {
  TMessageBox* box = OpenMessageBox(u"progress_confirm_text", u"levels");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(FocusWithTab(*box, *box->secondButton()));
  Key(SDL_SCANCODE_RETURN);
  Play(kSettleSeconds);
  EXPECT_EQ(game().getMap()->screenState, kScreenLevelSelect);
}

TEST_F(MessageBoxTest, AConfirmationHasOkOnTheLeftAndAMessageOneOkInTheMiddle) {
  RecordLog();
  TMessageBox* confirm = OpenMessageBox(u"progress_confirm_text", u"restart");
  ASSERT_NE(confirm, nullptr);
  EXPECT_FLOAT_EQ(At(*confirm->firstButton()).x, kCancelX);
  EXPECT_FLOAT_EQ(At(*confirm->secondButton()).x, kOkX);
  SaveWindow("message_box_confirm.png");
  ClickAt(At(*confirm->firstButton()));

  TMessageBox* message = OpenMessageBox(u"IllegalResolutionMessage", u"");
  ASSERT_NE(message, nullptr);
  EXPECT_FLOAT_EQ(At(*message->firstButton()).x, kCentreX);
  EXPECT_EQ(message->secondButton(), nullptr);
  SaveWindow("message_box_message.png");
  EXPECT_FALSE(Logged(u"stopped building")) << "a layer is missing";
}

// The box writes no caption, so nothing of it may stand where a caption
// would: its layout's caption box shows what lay there before, the place of
// its message shows the box.
TEST_F(MessageBoxTest, NoEmptyBandWaitsAboveTheMessageForACaption) {
  const std::unique_ptr<file::ImageContainer> layout(file::FileManager::Instance()->OpenImageContainer(u"kp/data/mm"));
  ASSERT_NE(layout, nullptr);
  const base::ImageInfo* caption = layout->FindImageInfo(u"text/caption");
  const base::ImageInfo* message = layout->FindImageInfo(u"text/message");
  ASSERT_TRUE(caption && message);
  // The logos behind fade as time goes: the box is opened in passes that
  // take none.
  const testing_support::WindowPicture before = testing_support::CaptureGameWindow(game());
  ShowMessageBox(u"progress_confirm_text", u"restart");
  Deliver(2);
  ASSERT_NE(TopDialog<TMessageBox>(), nullptr);
  const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
  const auto changedShare = [&](const math::Rect& box) {
    int changed = 0, all = 0;
    for (float y = box.y; y < box.y + box.height; y += 4.0f) {
      for (float x = box.x; x < box.x + box.width; x += 4.0f) {
        ++all;
        changed += before.pixels[before.indexOf(x, y)] != shown.pixels[shown.indexOf(x, y)];
      }
    }
    return static_cast<double>(changed) / all;
  };
  EXPECT_EQ(changedShare(caption->rect), 0.0) << "the box shows a band for a caption it does not have";
  EXPECT_GT(changedShare(message->rect), 0.9) << "the box stands where its message is";
}

}  // namespace
}  // namespace dialog_test
