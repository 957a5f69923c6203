// The tutorial of the campaign as a new player meets it on the first levels,
// played with the mouse through the game window: every lesson's page comes,
// waits for the action it teaches and goes, and the lessons never come back
// once learnt or skipped. Pictures of the pages are kept in the build folder.

#include "tests/Game/Screens/TutorialPlay.h"

#include <gtest/gtest.h>

#include <string>

#include "Core/Base/TextConversion.h"
#include "Core/Layer/TextLayer.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveHints.h"

namespace screens_test {
namespace {

TEST_F(TutorialPlayTest, TheFirstLevelsTeachEveryLessonOnceAndNeverAgain) {
  StartLevel(0);
  ExpectLesson(0, true);
  EXPECT_EQ(map().tutorialSpot, 0);
  Picture(0);
  ExpectArrowAt(0, SpotPoint(kFirstPost), kPlinthRadius);

  // Only the first post answers.
  Click(SpotPoint(kGatePost));
  Settle();
  EXPECT_FALSE(map().towerMenu && map().towerMenu->isOpen);
  Click(SpotPoint(kFirstPost));
  Settle();
  EXPECT_EQ(StateOf(0), kDone);
  ExpectLesson(1, true);
  Picture(1);
  ExpectArrowAt(1, ItemPoint(kWickPost), KpTowerMenu::kItemHitRadius);
  ExpectPageClearOfTheMenusWords(1);

  Click(ItemPoint(kWickPost));
  Settle();
  EXPECT_EQ(StateOf(1), kDone);
  ExpectLesson(2, true);
  EXPECT_EQ(hud().blockUiLevel, 1) << "play may be pressed, fast not";
  Picture(2);
  ExpectArrowAt(2, ButtonPoint(u"play_btn"), kSpeedButtonRadius);

  ClickNamed(hud(), u"play_btn");
  EXPECT_EQ(map().gameSpeed, 1.0f);
  EXPECT_EQ(StateOf(2), kDone);
  ExpectLesson(3, false);
  ASSERT_FALSE(map().waveHints->hints().empty()) << "the horn the page points at";
  Picture(3);
  const KpFrameEntry& horn = *map().waveHints->hints().front();
  ExpectArrowAt(3, {horn.x + horn.width / 2.0f, horn.y + horn.height / 2.0f}, kWaveFaceRadius);
  Click({horn.x + horn.width / 2.0f, horn.y + horn.height / 2.0f});
  ASSERT_TRUE(level().runUntil([&] { return StateOf(3) == kDone; }, kWaveSeconds));
  EXPECT_FALSE(tutorial().isShown());

  PlayUntilActive(4);
  ExpectLesson(4, true);
  Picture(4);
  ExpectArrowAt(4, SpotPoint(kGatePost), kPlinthRadius);
  Choose(kGatePost, kWickPost);
  EXPECT_EQ(StateOf(4), kDone);
  EXPECT_EQ(map().gameSpeed, 1.0f);

  PlayUntilActive(5);
  ExpectLesson(5, true);
  Picture(5);
  ExpectArrowAt(5, SpotPoint(kDarkPost), kPlinthRadius);
  Choose(kDarkPost, kBuyItem);
  EXPECT_EQ(StateOf(5), kDone);
  ExpectLesson(51, true);
  Picture(51);
  ExpectArrowAt(51, SpotPoint(kDarkPost), kPlinthRadius);
  Choose(kDarkPost, kWickPost);
  EXPECT_EQ(StateOf(51), kDone);

  PlayUntilActive(6);
  ExpectLesson(6, true);
  Picture(6);
  Click(SpotPoint(kGatePost));
  Settle();
  EXPECT_EQ(StateOf(6), kDone);
  ExpectLesson(7, true);
  Picture(7);
  ExpectPageClearOfTheMenusWords(7);
  const int gems = map().wallet->gems;
  Click(ItemPoint(kSecondTier));
  Settle();
  EXPECT_EQ(StateOf(7), kDone);
  EXPECT_FALSE(tutorial().isShown());
  EXPECT_EQ(map().wallet->gems, gems + 10);
  EXPECT_EQ(hud().blockUiLevel, 0);
  EXPECT_EQ(hud().blockShop, 0);
  EXPECT_EQ(map().gameSpeed, 1.0f);

  // The next level teaches the spells once its first wave is on the road; a
  // build menu the player has open then closes under the page, which stands
  // the game: nothing is built out of the lesson's turn.
  StartLevel(1);
  Click(SpotPoint(0));
  Settle();
  ASSERT_TRUE(map().towerMenu && map().towerMenu->isOpen);
  PlayUntilActive(8);
  ExpectLesson(8, true);
  EXPECT_TRUE(!map().towerMenu || map().towerMenu->phase == KpTowerMenu::kClosing) << "the menu under the page";
  Picture(8);
  const HUDSpellButton& flare = *hud().spellButtons.at(0);
  ExpectArrowAt(8, {flare.x, flare.y}, kSpellRadius);
  Click({flare.x, flare.y});
  Click(kAnywhere);
  EXPECT_EQ(StateOf(8), kDone);
  EXPECT_FALSE(tutorial().isShown());
  EXPECT_EQ(map().gameSpeed, 1.0f);

  // The same player opens the game again and plays the first level anew.
  RestartGame();
  Deliver(8);
  ASSERT_TRUE(profile().isTutorialAvailable()) << "the same player's profile";
  StartLevel(0);
  Play(kFrameTime);
  EXPECT_FALSE(tutorial().isShown());
  EXPECT_EQ(map().gameSpeed, 1.0f);
  EXPECT_EQ(map().tutorialSpot, -1);
}

// A player ahead of the lessons: while the first lesson on the speed asks for
// Play, fast forward is held back and looks it under the pointer; the player
// then plays fast and builds a second post before the first wave is over.
// The lesson after that wave does not ask for a second post, and once it is
// learnt the night runs on at the speed the player chose.
TEST_F(TutorialPlayTest, APlayerAheadOfTheLessonsIsNeitherMiscountedNorSlowedDown) {
  StartLevel(0);
  Choose(kFirstPost, kWickPost);
  ExpectLesson(2, true);
  Hover(ButtonPoint(u"speed_btn"));
  Settle();
  const KpButtonFrame* fast = hud().findButton(u"speed_btn");
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->scale, 1.0f) << "fast forward, held back, grows under the pointer as if it could be pressed";
  SaveWindow("tutorial_t2_fast_held_back.png");
  Hover(ButtonPoint(u"play_btn"));
  Settle();
  const KpButtonFrame* play = hud().findButton(u"play_btn");
  ASSERT_NE(play, nullptr);
  EXPECT_GT(play->scale, 1.0f) << "the button the lesson asks for answers the pointer";

  ClickNamed(hud(), u"play_btn");
  ClickNamed(hud(), u"speed_btn");
  ASSERT_EQ(map().gameSpeed, 2.0f);
  ASSERT_GE(level().money(), 70) << "a second Wick Post is paid for";
  Choose(1, kWickPost);
  ASSERT_EQ(map().towers.size(), 2u);

  PlayUntilActive(4);
  ExpectLesson(4, true);
  ASSERT_FALSE(tutorial().textLayers().empty());
  const std::string words = base::ToNarrow(tutorial().textLayers().front()->GetText(), base::kEncodingUtf8);
  EXPECT_EQ(words.find("second"), std::string::npos) << "with two posts standing the page says: " << words;
  Picture(4, "_two_posts_standing");
  Choose(kGatePost, kWickPost);
  EXPECT_EQ(StateOf(4), kDone);
  EXPECT_EQ(map().gameSpeed, 2.0f) << "the lesson gives the night back at the speed the player chose";
  const KpButtonFrame* fastLit = hud().findButton(u"speed_btn_ac");
  ASSERT_NE(fastLit, nullptr);
  EXPECT_TRUE(fastLit->visible);
}

// A player who opens the menus of their towers before they are asked to
// never meets the upgrade lesson out of place, and is never left paused.
TEST_F(TutorialPlayTest, TowersClickedOutOfTurnLeaveTheLessonsPlayable) {
  StartLevel(0);
  Choose(kFirstPost, kWickPost);
  // An upgrade while the lesson holds the game tells what it brought, and
  // its words go while the page still waits.
  Choose(kFirstPost, kSecondTier);
  ASSERT_FALSE(map().popups->popups().empty()) << "the upgrade's words";
  Play(3.0f);
  ExpectLesson(2, true);
  EXPECT_TRUE(map().popups->popups().empty());
  ClickNamed(hud(), u"play_btn");
  ASSERT_EQ(StateOf(3), kActive);

  // A tower that can grow no further on the level is no upgrade lesson's.
  Click(SpotPoint(kFirstPost));
  Settle();
  ASSERT_TRUE(map().towerMenu && map().towerMenu->isOpen);
  EXPECT_EQ(StateOf(7), 0);
  ExpectLesson(3, false);
  Click(SpotPoint(kFirstPost));
  Settle();

  const KpFrameEntry& horn = *map().waveHints->hints().front();
  Click({horn.x + horn.width / 2.0f, horn.y + horn.height / 2.0f});
  PlayUntilActive(4);
  Choose(kGatePost, kWickPost);
  ASSERT_EQ(StateOf(4), kDone);

  // A tower that can grow, clicked early, starts the upgrade lesson at once,
  // and the lesson that would send the player to it is spent.
  Click(SpotPoint(kGatePost));
  Settle();
  ExpectLesson(7, false);
  EXPECT_EQ(StateOf(6), kDone);
  Click(SpotPoint(kGatePost));
  Settle();

  PlayUntilActive(5);
  Choose(kDarkPost, kBuyItem);
  Choose(kDarkPost, kWickPost);
  ASSERT_EQ(StateOf(51), kDone);
  ASSERT_TRUE(level().runUntil([&] { return level().finishedGroups() >= 3; }, 3 * kWaveSeconds));
  Play(kFrameTime);
  EXPECT_EQ(map().gameSpeed, 1.0f) << "no lesson holds the game";
  EXPECT_EQ(hud().blockUiLevel, 0);

  const int gems = map().wallet->gems;
  map().wallet->addMoney(1000);
  Choose(kGatePost, kSecondTier);
  EXPECT_EQ(StateOf(7), kDone);
  EXPECT_EQ(map().wallet->gems, gems + 10);
  EXPECT_EQ(hud().blockShop, 0);
  EXPECT_EQ(map().gameSpeed, 1.0f);
}

// A level left in the middle of its first lesson leaves nothing held: the
// lesson had blocked the shop, the interface and every spot but one.
TEST_F(TutorialPlayTest, ALevelLeftMidLessonLeavesTheScreensFree) {
  StartLevel(0);
  ExpectLesson(0, true);
  ASSERT_NE(hud().blockShop, 0);
  map().openPauseMenu();
  Play(kFrameTime);
  map().onMessageBoxCommand(u"mmenu");
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenMainMenu);
  EXPECT_EQ(hud().blockShop, 0);
  EXPECT_EQ(hud().blockUiLevel, 0);
  EXPECT_EQ(map().tutorialSpot, -1);

  // Back on the level, whose cards were read: it opens straight into play,
  // and the lesson starts over.
  map().loadLevel();
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenPlay);
  ExpectLesson(0, true);
  EXPECT_EQ(map().tutorialSpot, 0);
}

TEST_F(TutorialPlayTest, TheSkipAsksFirstAndThenEndsTheTutorialForGood) {
  StartLevel(0);
  ASSERT_TRUE(tutorial().isShown());
  Click(SkipPoint());
  HUDConfirmTutorialCancelDialog* confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  EXPECT_FALSE(tutorial().isShown()) << "the page waits for the answer";
  SaveWindow("tutorial_skip_confirm.png");

  ClickDialogButton(*confirmation, 0);
  EXPECT_EQ(Confirmation(), nullptr);
  EXPECT_TRUE(tutorial().isShown());
  EXPECT_TRUE(tutorial().isEnabled());

  Click(SkipPoint());
  confirmation = Confirmation();
  ASSERT_NE(confirmation, nullptr);
  ClickDialogButton(*confirmation, 1);
  EXPECT_FALSE(tutorial().isEnabled());
  EXPECT_FALSE(tutorial().isShown());
  EXPECT_EQ(map().tutorialSpot, -1);
  EXPECT_EQ(hud().blockUiLevel, 0);
  // The world the first lesson held plays on, and the play button shows it.
  EXPECT_EQ(map().gameSpeed, 1.0f);
  const KpButtonFrame* playing = hud().findButton(u"play_btn_ac");
  ASSERT_NE(playing, nullptr);
  EXPECT_TRUE(playing->visible);

  RestartGame();
  Deliver(8);
  EXPECT_FALSE(profile().isTutorialAvailable()) << "kept in the saved profile";
  StartLevel(0);
  EXPECT_FALSE(tutorial().isShown());
  EXPECT_EQ(map().gameSpeed, 1.0f);
}

}  // namespace
}  // namespace screens_test
