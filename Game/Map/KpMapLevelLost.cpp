/*
 * Ends a level when its life runs out. onLifeLost either pauses play behind a modal offer to buy
 * health, when the feature config turns the low-life dialog on, or goes straight to levelLost.
 * levelLost stops the world, credits the gems still lying on the map and frees their sprites. It
 * then stops the music, plays the lose sound and hands a result window with no stars to
 * openLevelResult.
 */
#include <algorithm>
#include <memory>

#include "Core/Base/OwnedPointers.h"
#include "Core/Sound/SoundSystem.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/DecimalText.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/LowLifeOffer.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDLevelResultWindow.h"
#include "Game/Screens/LevelResultTexts.h"
#include "Game/World/KpSprite.h"

namespace {

bool LowLifeDialogActive() {
  // Read from the feature config once, on the first call; a later change to the config is not seen
  // while the game runs.
  static const bool active = KpFeatureConfig::instance().getBool("low_life_dialog", "is_active");
  return active;
}

}  // namespace

void KpMap::onLifeLost() {
  hud->updateManaText();
  // Life at zero or below ends the level: with 1 left and a hit of 2, life is -1 and the offer or
  // the loss follows. Any life above zero only refreshes the HUD text.
  if (life > 0.0f) return;
  if (LowLifeDialogActive())
    offerHealth();
  else
    levelLost();
}

void KpMap::offerHealth() {
  gameSpeed = 0.0f;
  updateSpeedButtons();
  hud->showModalDialog(LocalStrings::Instance()->getString(u"buyHealthDialogTitle"), HealthOfferMessage(), kScreenNone);
  screenState = kScreenLowLifeOffer;
}

void KpMap::levelLost() {
  gameSpeed = 0.0f;
  updateSpeedButtons();
  levelResultCode = kLevelResultLost;
  // The gems still lying on the map are the player's all the same.
  const auto lying = std::count_if(gemPickups.begin(), gemPickups.end(),
                                   [](const KpSprite* gem) { return gem->state != KpSprite::kPickupCollected; });
  // Without a wallet the lying gems are not counted anywhere, but their sprites are still freed
  // below.
  if (wallet) wallet->addGems(static_cast<int>(lying));
  DeleteAllPointersAndFree(gemPickups);
  screenState = kScreenLevelLost;
  if (SoundSystem* sound = SoundSystem::Existing()) sound->PlayMusic("");
  if (w4::SoundTags* tags = w4::SoundTags::Instance()) tags->Play(kLoseSoundTag);
  auto window = std::make_unique<HUDLevelResultWindow>();
  window->setFont(GameFontHandle(GameFont::kMain42b));
  window->showImage(u"diffictly_lose", true);
  window->setText(u"levelResult", LocalStrings::Instance()->getString(u"game_lose"));
  for (const char16_t* star : {u"star0", u"star1", u"star2"}) window->showImage(star, false);
  ShowResultLines(*window, difficultyMode);
  const int gemsEarned = wallet ? wallet->gemsEarned : 0;
  window->setText(u"gems", LocalStrings::Instance()->getString(u"gems") + u": " + DecimalText(gemsEarned));
  openLevelResult(std::move(window), kScreenLevelLost);
}
