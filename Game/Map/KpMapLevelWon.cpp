#include <memory>

#include "Core/Sound/SoundSystem.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/LocalStrings.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDLevelResultWindow.h"
#include "Game/Screens/LevelResultTexts.h"

// The world stops and the music with it; the victory sound plays and the
// result window settles the level.
void KpMap::levelWon() {
  gameSpeed = 0.0f;
  updateSpeedButtons();
  levelResultCode = kLevelResultWon;
  screenState = kScreenLevelWon;
  SoundSystem::Instance()->PlayMusic(std::string());
  w4::SoundTags::Instance()->Play(u"winSound");
  auto window = std::make_unique<HUDLevelResultWindow>();
  for (const char16_t* image : {u"back_lose", u"diffictly_lose", u"defeat_label", u"victory_label"})
    window->showImage(image, false);
  window->setText(u"levelResult", LocalStrings::Instance()->getString(u"game_win"));
  window->setFont(GameFontHandle(GameFont::kMain42c));
  window->setText(u"levelName", LevelResultTitle(episodeIndex, levelIndex, difficultyMode));
  ShowResultLines(*window, difficultyMode);
  hud->openScreen(std::move(window), kScreenLevelWon);
}
