#include <memory>

#include "Core/Sound/SoundSystem.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDLevelResultWindow.h"
#include "Game/Screens/LevelResultTexts.h"
#include "Platform/FreedMemory.h"

// The world stops and the music with it; the victory sound plays and the
// result window settles the level.
void KpMap::levelWon() {
  gameSpeed = 0.0f;
  updateSpeedButtons();
  levelResultCode = kLevelResultWon;
  screenState = kScreenLevelWon;
  SoundSystem::Instance()->PlayMusic(std::string());
  w4::SoundTags::Instance()->Play(kWinSoundTag);
  auto window = std::make_unique<HUDLevelResultWindow>();
  window->setText(u"levelResult", LocalStrings::Instance()->getString(u"game_win"));
  window->setFont(GameFontHandle(GameFont::kMain42c));
  window->setText(u"levelName", LevelResultTitle(episodeIndex, levelIndex, difficultyMode));
  ShowResultLines(*window, difficultyMode);
  openLevelResult(std::move(window), kScreenLevelWon);
}

// The memory the level's load and play let go is handed back while the
// world stands still, before the window starts to grow in: the last frame of
// play shows a little longer (about 25 ms of processor time), and neither a
// load nor an animation waits on it. The level's pictures stay while its
// result shows; the next level's load faults in again only what it uses.
// Kept, those holes added up from level to level to a higher peak than any
// level needs.
// The window settled the level as it was made. One that cannot show would
// leave the player on the ended level, paused and building, so the player
// goes on to the levels as the window's "menu" would take them; to the main
// menu, which the game does not start without, when the levels cannot show
// either.
void KpMap::openLevelResult(std::unique_ptr<HUDLevelResultWindow> window, int state) {
  platform::ReturnFreedMemory();
  if (hud->openScreen(std::move(window), state)) return;
  leaveLevel();
  if (!hud->openLevelSelect()) hud->openMainMenu();
}
