// Messages, confirmations and button lists in the running game: what they
// change in the map and the profile, and the game window's fonts they use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUDButton.h"
#include "Game/Screens/HUDModalMessage.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/TempFolder.h"
#include "tests/Support/WorldScenario.h"

namespace {

constexpr int kPlayState = 0;

class ModalGameTest : public testing_support::WorldScenario {
 protected:
  KpMap& map() { return *game().getMap(); }
  bool HasProfile(const base::WString& name) {
    const std::vector<base::WString>& names = map().profile->getProfileNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

struct RestoreCase {
  const char* name;
  int restore;
  int stateAfter;
};

class ModalRestoreTest : public ModalGameTest, public ::testing::WithParamInterface<RestoreCase> {};

// The message only sets the map's screen state when it is destroyed: creating it leaves the state
// alone, and the reset runs the destructor. With the row "LevelSelect", restore 6 becomes the
// state; with "None", a restore of -1 leaves kPlayState in place.
TEST_P(ModalRestoreTest, TheMessageSetsItsRestoreStateWhenDeleted) {
  const RestoreCase& c = GetParam();
  map().screenState = kPlayState;
  auto message = std::make_unique<HUDModalMessage>(u"Caption", u"Message", c.restore);
  EXPECT_EQ(map().screenState, kPlayState) << "not before it goes";
  message.reset();
  EXPECT_EQ(map().screenState, c.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(States, ModalRestoreTest,
                         ::testing::Values(RestoreCase{"LevelSelect", 6, 6}, RestoreCase{"None", -1, kPlayState}),
                         testing_support::RowName());

// The dialog is built directly, not opened through the HUD; onConfirm is called as the confirm
// button would call it, and the test relies on the profile just created being the one it deletes.
TEST_F(ModalGameTest, ConfirmingTheProfileDeletionDeletesTheCurrentProfile) {
  map().profile->createProfile(u"Ann");
  ASSERT_TRUE(HasProfile(u"Ann"));
  HUDConfirmProfileDeletionDialog dialog;
  dialog.onConfirm();
  EXPECT_FALSE(dialog.isOpen);
  EXPECT_FALSE(HasProfile(u"Ann"));
}

// The game window keeps a closed overlay until its next update.
TEST_F(ModalGameTest, ASecondReleaseOnTheClosedConfirmationDeletesNoOtherProfile) {
  // Two profiles exist so that a second deletion would show: after both releases exactly one name
  // must remain.
  map().profile->createProfile(u"Ann");
  map().profile->createProfile(u"Bob");
  HUDConfirmProfileDeletionDialog dialog;
  // The OK button is taken as the second of the dialog's two list buttons; its frame's centre is
  // truncated to whole pixels because onMouseUp takes integer coordinates.
  ASSERT_EQ(dialog.buttonList.size(), 2u);
  const KpFrameEntry& ok = *dialog.buttonList[1]->normalFrame;
  const auto x = static_cast<std::int32_t>(ok.x + ok.width / 2.0f);
  const auto y = static_cast<std::int32_t>(ok.y + ok.height / 2.0f);
  dialog.onMouseUp(x, y);
  dialog.onMouseUp(x, y);
  EXPECT_EQ(map().profile->getProfileNames().size(), 1u);
}

// onCancel closes the dialog the same way onConfirm does but must leave the profile list
// untouched.
TEST_F(ModalGameTest, CancellingTheProfileDeletionKeepsTheProfile) {
  map().profile->createProfile(u"Ann");
  HUDConfirmProfileDeletionDialog dialog;
  dialog.onCancel();
  EXPECT_FALSE(dialog.isOpen);
  EXPECT_TRUE(HasProfile(u"Ann"));
}

TEST_F(ModalGameTest, ScreensAndButtonLabelsTakeTheGameWindowsFonts) {
  const testing_support::TempFolder folder;
  // Two normal/over frame pairs and two "pos" layers make a two-button list; the text after the
  // number in each "pos" name ("shop", "play") is what the font choice below tells apart.
  folder.WriteFile("menu/layers.xml", R"(<Layers>
    <Layer name="button/b1_normal" x="0" y="0" width="10" height="10"/>
    <Layer name="button/b1_over" x="0" y="0" width="10" height="10"/>
    <Layer name="button/b2_normal" x="0" y="0" width="10" height="10"/>
    <Layer name="button/b2_over" x="0" y="0" width="10" height="10"/>
    <Layer name="button/b1_shop/pos" x="0" y="0" width="10" height="10"/>
    <Layer name="button/b2_play/pos" x="0" y="20" width="10" height="10"/>
  </Layers>)");
  const std::unique_ptr<file::ImageContainer> layout(
      file::FileManager::Instance()->OpenImageContainer(folder.Wide("menu")));
  ASSERT_NE(layout, nullptr);
  const render::Font* large = game().gameWindow()->font(GameFont::kMain80);
  const render::Font* normal = game().gameWindow()->font(GameFont::kMain42c);
  ASSERT_NE(large, nullptr);
  // The two fonts must differ, or the checks of which button got which font could not fail.
  ASSERT_NE(large, normal);
  EXPECT_EQ(HUDWindow().font.Get(), normal) << "a screen's own texts";
  EXPECT_EQ(HUDButton().font.Get(), game().gameWindow()->font(GameFont::kMain32a)) << "until a list sets it";

  // With kPlayLarge only the "play" button takes the large font and "shop" keeps the normal one;
  // with kAllLarge every button in the list takes the large font.
  const HUDButtonList menu = LoadButtonList(*layout, ButtonFonts::kPlayLarge);
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0]->font.Get(), normal) << "b1_shop";
  EXPECT_EQ(menu[1]->font.Get(), large) << "b2_play";
  for (const auto& button : LoadButtonList(*layout, ButtonFonts::kAllLarge)) EXPECT_EQ(button->font.Get(), large);
}

}  // namespace
