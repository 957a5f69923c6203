#include "Game/Map/KpMap.h"

#include <utility>

#include "Core/Base/LogMessage.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/File/Profiles.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Sound/SoundTags.h"
#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpResources.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/SpellTable.h"
#include "Game/Data/SpriteAnimState.h"
#include "Game/Data/TowerWorkshopSteps.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMapEffect.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Map/LevelLayoutAhead.h"
#include "Game/Routes/KpRouteBuilder.h"
#include "Game/RunningGameMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/ModalDialogs.h"
#include "Game/Screens/ProfilesFileMessages.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaves.h"
#include "Game/World/ParticleEffect.h"

namespace {

// A new emitter of the template, already playing; null when the loaded
// particle file has no such template.
std::unique_ptr<render::ParticleEmitter> RunningEmitter(const std::string& name) {
  std::unique_ptr<render::ParticleEmitter> emitter = render::ParticleSystem::Instance()->CreateEmitter(name);
  if (emitter) emitter->SetState(render::ParticleEmitter::kRunning);
  return emitter;
}

}  // namespace

// The order matters: the unlock table answers from the profile, and the
// profile asks the map for the setup sheet and the difficulty mode. The
// sound sheet is read at the first sound.
KpMap::KpMap() {
  upgrades = std::make_unique<UpgradeList>();
  upgrades->load(UpgradeList::kPath);
  workshopSteps_ = std::make_unique<TowerWorkshopSteps>();
  unlockTable = std::make_unique<KpUnlockTable>(*this);
  w4::SoundTags::Instance()->LoadWhenFirstAsked(kSoundSheetPath);
  wallet = std::make_unique<KpWallet>(this);
  spells = std::make_unique<SpellTable>();
  profile = std::make_unique<PlayerProfile>(*file::Profiles::Instance(), *this);
  difficultyMode = profile->getMode();
  hud = std::make_unique<HUD>(*this);
  if (Game::sInstance) mobShader = Game::sInstance->getMobShader();
  // The prototypes take their sprites from the shared layouts: a level's
  // load reads both.
  setupTable.load();
  subscribeToPurchases();
  resourcesLoaded = true;
}

void KpMap::readLevelInterface() {
  if (std::exchange(levelInterfaceRead, true)) return;
  hud->readLevelInterface();
  for (const char16_t* active : {u"speed_btn_ac", u"pause_btn_ac", u"play_btn_ac", u"options_btn_ac"})
    if (KpButtonFrame* button = hud->findButton(active)) button->visible = false;
  spells->load(kSpellsSheetPath, SpellTable::GameImages());
  if (GameWindow* window = Game::sInstance ? Game::sInstance->gameWindow() : nullptr) window->readParticles();
  activeEmitter = RunningEmitter("active");
  activeButtonEmitter = RunningEmitter("active_btn");
  updateSpeedButtons();
}

// The profile goes after every object that may still report to it; what
// follows it only holds pictures and emitters.
KpMap::~KpMap() {
  unsubscribeFromPurchases();
  // The tutorial lives on, but its pictures go with the window's renderer.
  if (KpTutorial* tutorial = KpTutorial::Existing()) tutorial->releasePictures();
  // The screens go while everything they may look at still stands.
  hud.reset();
  // What points at the level's objects goes before them, and what the
  // world's entities look at (the layouts' sprites, the profile) after them.
  clearLevel();
  DeleteAllPointersAndFree(mapEffects);
  DeleteAllPointersAndFree(gemPickups);
  popups.reset();
  waveHints.reset();
  upgrades.reset();
  enemySpotSprite.reset();
  unlockTable.reset();
  activeEmitter.reset();
  bakedBackground.reset();
  mapImages.reset();
  spots.clear();
  spells.reset();
  protos.reset();
  for (std::vector<KpFrameEntry*>& queue : drawQueues) DeleteAllPointersAndFree(queue);
  if (KpResources* resources = KpResources::Existing()) resources->clear();
  profile.reset();
  DeleteAllPointersAndFree(towerEmitters);
  activeButtonEmitter.reset();
}

void KpMap::pauseIfPlaying() {
  if (screenState == kScreenPlay) openPauseMenu();
}

bool KpMap::isEpisodeUnlocked(int episode) {
  return setupTable.isEpisodeUnlocked(episode, profile ? profile->getStarCount(-1) : 0);
}

LevelPlace KpMap::getFurthestProgress() { return profile ? profile->getFurthestProgress() : LevelPlace{}; }

// A profile chosen takes its own gems along; nothing was earned.
void KpMap::setWalletGems(int gems) {
  if (wallet) wallet->gems = gems;
}

std::vector<int> KpMap::getUpgradeIds() {
  std::vector<int> ids;
  if (!upgrades) return ids;
  for (const auto& upgrade : upgrades->upgrades()) ids.push_back(upgrade->id);
  return ids;
}

// The wallet reports from the map's construction on, before the HUD is made.
void KpMap::onMoneyChanged(int) {
  if (hud) hud->updateCoinsText();
}

void KpMap::onGemsChanged(int gems) {
  if (profile) profile->setGems(gems);
  if (hud) hud->updateCrystalsText();
}

// While the map is being made it does not run yet: the tutorial, made later,
// reads the profile itself.
void KpMap::loadTutorialState() {
  if (RunningGameMap() == this) KpTutorial::instance()->loadState();
}

bool KpMap::isWindowed() {
  framework::GameApplication* application = framework::GameApplication::Instance();
  framework::GameWindow* window = application ? application->GetWindow() : nullptr;
  return window ? window->IsWindowed() : true;
}

// Over whatever screen is open, which goes on as it was.
void KpMap::tellSaveFailed(const file::SaveFailure& failure) { ShowMessageText(SaveFailureMessage(failure)); }

void KpMap::tellLastGoodCopyNotKept(const file::SaveFailure& failure) {
  ShowMessageText(LastGoodCopyNotKeptMessage(failure));
}

void KpMap::tellSaveNotOnDisk(const file::SaveFailure& failure) { ShowMessageText(SaveNotOnDiskMessage(failure)); }

void KpMap::switchScreenMode() {
  framework::GameApplication* application = framework::GameApplication::Instance();
  if (application && application->SwitchScreenMode() != QL_OK) QL_LOG(u"The screen mode did not change\n");
}
