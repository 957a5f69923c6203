// The HUD's openers: each sets the screen state the map's input acts on and
// queues the screen's window; a screen whose layout cannot be read is
// refused, and the player stays where they clicked.

#include "Core/Base/LogMessage.h"
#include "Game/Data/DifficultyMode.h"
#include "Game/Data/LevelFile.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/LevelLayoutAhead.h"
#include "Game/ScreenReturnMarkers.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDBuyGemScreen.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalInput.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Game/Screens/HUDProfiles.h"
#include "Game/Screens/HUDShopWindow.h"
#include "Game/Screens/HUDUnlockMessage.h"
#include "Game/Screens/KpSplashScreens.h"
#include "Game/Screens/ModalDialogs.h"
#include "Platform/Clock.h"

void HUD::openSplash() { openScreen(std::make_unique<KpSplashScreens>(*this), kScreenSplash); }

// The menu made ahead while the logos played is shown as it is; a piece
// still missing is made now.
bool HUD::openMainMenu() {
  if (!mainMenuAhead_) mainMenuAhead_ = std::make_unique<HUDMainMenu>(map_, HUDMainMenu::PieceByPiece{});
  while (mainMenuAhead_->buildPiece()) {
  }
  HUDMainMenu& menu = *mainMenuAhead_;
  if (!openScreen(std::move(mainMenuAhead_), kScreenMainMenu)) return false;
  menu.opened();
  return true;
}

namespace {

// A 60 Hz frame lasts 16.7 ms, of which the logos and the menus take a few.
std::uint64_t AheadShareEnds() {
  constexpr std::uint64_t kShareMs = 8;
  return platform::ReadCounter() + platform::CounterFrequency() * kShareMs / 1000;
}

}  // namespace

void HUD::buildMainMenuAhead() {
  const std::uint64_t until = AheadShareEnds();
  if (!mainMenuAhead_) mainMenuAhead_ = std::make_unique<HUDMainMenu>(map_, HUDMainMenu::PieceByPiece{});
  while (mainMenuAhead_->buildPiece() && platform::ReadCounter() < until) {
  }
}

// Not while a screen waits for its first frame, the logos included: a frame
// spent reading, the atlas's whole upload above all, would hold up the press
// that ends the logos or the screen the player asked for.
void HUD::readAheadForLevels() {
  if (map_.screenState != kScreenLevelSelect) map_.levelLayoutAhead.reset();
  if (!screenShown_ || map_.screenState == kScreenSplash) return;
  const std::uint64_t until = AheadShareEnds();
  // First what the start left, the checks of what the game goes on without
  // among it, told over the menu as they end, then what every level shows
  // and no menu does.
  if (Game::sInstance && !Game::sInstance->finishStartAhead(until)) return;
  if (!map_.levelInterfaceRead) {
    map_.readLevelInterface();
    return;
  }
  // The loading picture first, in a few frames: it answers the click on a
  // level, which a quick player makes before the shared sprites, the most of
  // a second of reading, are read. Only the levels take that click: read on
  // the screens before them, it would sit beside each of their pictures,
  // where the process holds the most. Asked every time: the picture read
  // ahead is let go while a level plays.
  if (map_.screenState == kScreenLevelSelect && Game::sInstance && !Game::sInstance->readLoadingImageAhead(until))
    return;
  // Then the shared sprites and their atlas, in what is left of the share.
  if (!spritesReadAhead_ && platform::ReadCounter() < until) spritesReadAhead_ = map_.loadSharedSpritesAhead(until);
  if (spritesReadAhead_ && platform::ReadCounter() < until) readLikelyLevelAhead(until);
}

// Then the pictures of the level the player will most likely click, its
// background the most of them; one level's at a time, and none once the
// player leaves the levels, so that they cost memory only there.
void HUD::readLikelyLevelAhead(std::uint64_t until) {
  const auto* levels = dynamic_cast<const HUDLevelSelect*>(topWindow());
  const std::int32_t level = levels ? levels->likelyLevel() : -1;
  if (level < 0) {
    map_.levelLayoutAhead.reset();
    return;
  }
  const base::WString path = LevelFilePath(map_.difficultyMode, map_.episodeIndex, level);
  if (!map_.levelLayoutAhead || map_.levelLayoutAhead->levelPath() != path) {
    map_.levelLayoutAhead.reset();
    map_.levelLayoutAhead = std::make_unique<LevelLayoutAhead>(path);
  }
  map_.levelLayoutAhead->readAhead(until);
}

bool HUD::openEpisodeSelect() {
  letClosedScreenGo();
  return openScreen(std::make_unique<HUDEpisodeSelectIOS>(map_), kScreenEpisodes);
}

bool HUD::openLevelSelect() {
  letClosedScreenGo();
  if (refusedForTheSides()) return false;
  return openScreen(std::make_unique<HUDLevelSelect>(map_), kScreenLevelSelect);
}

void HUD::openProfiles() {
  if (refusedForTheSides()) return;
  if (openScreen(std::make_unique<HUDProfiles>(map_), kScreenProfiles)) map_.nameReturnMarker.clear();
}

// The caller says whether a name is made or changed.
void HUD::openProfileNameInput() {
  if (refusedForTheSides()) return;
  openScreen(std::make_unique<HUDModalInput>(map_), map_.screenState);
}

bool HUD::openShop(std::int32_t afterLevel) {
  letClosedScreenGo();
  if (refusedForTheSides()) return false;
  return openScreen(std::make_unique<HUDShopWindow>(map_, afterLevel), kScreenUpgradeShop);
}

void HUD::openGemShop(const base::WString& returnMarker) {
  if (refusedForTheSides()) return;
  if (openScreen(std::make_unique<HUDBuyGemScreen>(map_), kScreenGemShop)) GemShopReturnMarker = returnMarker;
}

// The level waits while the player reads. Without a card to show there is
// nothing to read, and play must not stay paused behind an empty message.
void HUD::openUnlockMessage(const std::vector<std::int32_t>& unlockIds) {
  auto message = std::make_unique<HUDUnlockMessage>(unlockIds);
  if (!message->hasCards()) {
    QL_LOG(u"None of the %d unlocked ids has an icon on the unlock card; play goes on\n")
        .AddArg(static_cast<int>(unlockIds.size()));
    map_.endUnlockMessage();
    return;
  }
  if (!openScreen(std::move(message), kScreenUnlockMessage)) {
    map_.endUnlockMessage();
    return;
  }
  map_.gameSpeed = 0.0f;
  map_.updateSpeedButtons();
}

void HUD::showModalMessage(const base::WString& caption, const base::WString& message, std::int32_t restoreState) {
  if (openScreen(std::make_unique<HUDModalMessage>(caption, message, restoreState), kScreenModalMessage))
    map_.savedScreenState = restoreState;
}

void HUD::showModalDialog(const base::WString& caption, const base::WString& message, std::int32_t savedState) {
  if (openScreen(std::make_unique<HUDModalDialog>(caption, message), kScreenModalMessage))
    map_.savedScreenState = savedState;
}

namespace {

// A question is refused as a screen is: the player is told, and nothing is
// asked.
void AskOverScreens(std::unique_ptr<HUDWindow> question) {
  GameWindow* window = Game::sInstance ? Game::sInstance->gameWindow() : nullptr;
  if (!window) return;
  question->notePictures();
  if (question->layoutUnreadable)
    ShowUnreadableScreenMessage();
  else
    window->setModalOverlay(std::move(question));
}

}  // namespace

void HUD::showProfileDeletionConfirm() { AskOverScreens(std::make_unique<HUDConfirmProfileDeletionDialog>()); }

void HUD::showTutorialCancelConfirm() { AskOverScreens(std::make_unique<HUDConfirmTutorialCancelDialog>()); }

// Past the episode's last level, or in an episode the setup sheet lacks
// (count -1), the player picks the next episode; hardcore goes back to the
// mode the player plays.
void HUD::nextLevelOrEpisodes() {
  ++map_.levelIndex;
  const bool hardcore = map_.difficultyMode == kHardcoreMode;
  const int levels = hardcore ? map_.getHardcoreLevelCount(map_.episodeIndex) : map_.getLevelCount(map_.episodeIndex);
  if (map_.levelIndex < levels) {
    map_.loadLevel();
    return;
  }
  if (hardcore && map_.profile) map_.difficultyMode = map_.profile->getMode();
  openEpisodeSelect();
}
