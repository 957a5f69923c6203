#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Core/Base/LogMessage.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Sound/PlayMusicTrack.h"
#include "Game/Data/DifficultyMode.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpResources.h"
#include "Game/Data/LevelFile.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/MusicTracks.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapEffect.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Map/LevelLayoutAhead.h"
#include "Game/Map/TowerMenuRehearsal.h"
#include "Game/Routes/KpRouteBuilder.h"
#include "Game/Routes/LevelRouteCheck.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaveLanes.h"
#include "Game/World/KpWaves.h"
#include "Game/World/LevelSheetsCheck.h"
#include "Game/World/LevelWavesCheck.h"
#include "Game/World/ParticleEffect.h"

namespace {

constexpr float kStartLife = 25.0f;
constexpr float kHardcoreLife = 1.0f;
// The spells a level may offer, by spell id; each takes the next free place
// on the HUD.
constexpr int kSpellSlots = 5;

// The route cache lies beside the level file, with the same name.
base::WString CachePathOf(const base::WString& levelPath) {
  const base::WString extension = u".xml";
  if (levelPath.size() >= extension.size() && levelPath.ends_with(extension))
    return levelPath.substr(0, levelPath.size() - extension.size()) + u".cache";
  return levelPath + u".cache";
}

// Readable in the log: 3020005 is mode 3, episode 2, level 5.
std::uint32_t LevelSeed(int difficultyMode, int episodeIndex, int levelIndex) {
  return static_cast<std::uint32_t>(difficultyMode) * 1000000u + static_cast<std::uint32_t>(episodeIndex + 1) * 1000u +
         static_cast<std::uint32_t>(levelIndex + 1);
}

// budget plus its share by the upgrades, kept within the int range however
// large the level's number is.
int StartMoney(int budget, float bonusShare) {
  const double money = budget + std::trunc(budget * static_cast<double>(bonusShare));
  if (!(money > 0.0)) return 0;
  return static_cast<int>(std::min(money, static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

void KpMap::loadLevel() {
  levelPath = LevelFilePath(difficultyMode, episodeIndex, levelIndex);
  restart();
  dropChanceOverride = profile ? static_cast<float>(profile->getTutorialParam(u"dropChanceOverride")) : 0.0f;
  if (!levelLoadError.empty()) return;
  KpTutorial::tell(
      base::ToWide("level_" + std::to_string(episodeIndex + 1) + "_" + std::to_string(levelIndex + 1) + "_start",
                   base::kEncodingUtf8));
}

void KpMap::restart() {
  mapOffsetX = mapOffsetY = 0.0f;
  mapScale = 1.0f;
  // The level before goes first, so that its pictures and the loading
  // picture are never held at once.
  letGoOfLevel();
  loadingPictureProblem = Game::sInstance ? Game::sInstance->drawLoadingScreen() : base::WString();
  wallet->reset();
  startWorldClock();
  const MapUpgradeBonus bonus = profile ? upgrades->applyToMap(*profile) : MapUpgradeBonus{};
  killRewardBonus = bonus.enemyCostFraction;
  startBudgetBonus = bonus.startBudgetFraction;
  lifeBonus = bonus.lifeBonus;
  loadSharedSprites();
  loadSheets();
  DeleteAllPointersAndFree(gemPickups);
  screenState = kScreenLoadingLevel;
  gameSpeed = 0.0f;
  waves->reset();
  life = maxLife = difficultyMode == kHardcoreMode ? kHardcoreLife : kStartLife + static_cast<float>(lifeBonus);
  hud->closeAllWindows();
  // Unfinished lessons start over, and a page left from the last level goes.
  if (KpTutorial* tutorial = KpTutorial::forRunningMap()) {
    tutorial->resetSteps();
    tutorial->hidePage();
  }
  parseLevel(levelPath);
  takeLevelLayoutAhead();
  // A level that could not be opened has not started, whether it was chosen
  // or played again: the player is told and is back among the levels of the
  // episode. The reason, with the file and the reader's own words, is for
  // whoever mends the file: it is in the log, not in the message.
  if (!levelLoadError.empty()) {
    hud->closeAllWindows();
    hud->openLevelSelect();
    LocalStrings& strings = *LocalStrings::Instance();
    hud->showModalMessage(strings.getString(u"level_cannot_open"), strings.getString(u"level_cannot_open_text"),
                          kScreenLevelSelect);
    return;
  }
  gameSpeed = chosenSpeed = 1.0f;
  screenState = kScreenPlay;
  updateSpeedButtons();
  const base::WString music = MusicTrackOf(episodeIndex);
  if (file::FileManager::Instance()->FileExists(music, nullptr, 0, nullptr))
    w4::PlayMusicTrack(music);
  else
    QL_LOG(u"The level's music '%s' is missing; the level plays without it\n").AddArg(music);
  const KpPoint* spawn = routeMap.findSpawnPoint();
  routeBuilder->build(routeMap, KpWaveLanes(*waves, spawn ? std::optional<int>(spawn->id) : std::nullopt),
                      CachePathOf(levelPath));
  showLevelIntro();
  hud->updateWavesText();
  hud->updateCrystalsText();
  hud->updateCoinsText();
  hud->updateManaText();
  RehearseTowerMenus(*this);
}

// The pictures read ahead for this level are finished now, as its first
// frame would, so that no hit test meets one still unread; those of another
// level, or of a level that could not be opened, go.
void KpMap::takeLevelLayoutAhead() {
  if (levelLayoutAhead && levelLayoutAhead->levelPath() == levelPath && levelLoadError.empty())
    levelLayoutAhead->readAhead(0);
  levelLayoutAhead.reset();
}

void KpMap::startWorldClock() {
  endWorldStall();
  worldClock.reset();
  const std::uint32_t seed = worldSeed != 0 ? worldSeed : LevelSeed(difficultyMode, episodeIndex, levelIndex);
  startWorld(seed);
  QL_LOG(u"The level '%s' starts with the world's seed %u\n").AddArg(levelPath).AddArg(static_cast<unsigned>(seed));
}

// What points at the level's objects goes before them: the routes at the
// links, the spot entries and markers at the spots, the menu at a spot or a
// tower.
void KpMap::letGoOfLevel() {
  towerMenu.reset();
  hud->clearSpellButtons();
  clearLevel();
  DeleteAllPointersAndFree(mapEffects);
  bakedBackground.reset();
  mapImages.reset();
  spots.clear();
}

void KpMap::parseLevel(const base::WString& path) {
  levelPath = path;
  letGoOfLevel();
  for (int slot = 0; slot < kSpellSlots; ++slot) hud->addSpellButton(slot);
  budget = 0;

  LevelFile file;
  levelLoadError = hud->levelInterfaceProblem();
  if (levelLoadError.empty()) levelLoadError = loadingPictureProblem;
  if (levelLoadError.empty()) {
    if (!file.load(path)) {
      levelLoadError = file.error();
      return;
    }
    routeMap.load(*file.map(), pointScale);
    levelLoadError = RouteMapProblem(routeMap);
  }
  if (levelLoadError.empty()) {
    waves->load(file.child("waves"));
    waves->reportUnknownSpawnPoints([this](int id) {
      const KpPoint* point = id == KpWaveProto::kDefaultSpawner ? routeMap.findSpawnPoint() : routeMap.findPoint(id);
      return point != nullptr;
    });
    ReadSpots(file.child("spots"), spots);
    levelLoadError = waves->loadProblem();
  }
  if (levelLoadError.empty()) {
    levelLoadError =
        LevelSheetsProblem({unlockTable->offerOnCurrentLevel(), spots, *waves, routeMap}, *protos, *spells);
  }
  if (levelLoadError.empty()) levelLoadError = WaveUnitsProblem(routeMap, *waves, *protos);
  if (levelLoadError.empty()) levelLoadError = loadMapPictures(file);
  // Refused before play: a level whose units cannot come would be won as
  // soon as its waves ran out, one whose towers cannot be built lost, and
  // one whose pictures cannot be read played on black.
  if (!levelLoadError.empty()) {
    QL_LOG(u"The level '%s' cannot be played: %s\n").AddArg(path).AddArg(levelLoadError);
    letGoOfLevel();
    return;
  }
  budget = file.budget();

  const int startMoney = StartMoney(budget, startBudgetBonus);
  wallet->money = AddClamped(wallet->money, startMoney);
  wallet->startMoney = startMoney;
  wallet->displayedMoney = wallet->money;

  mapImages->addSpots(spots, [this](const base::WString& entryName) {
    return profile && profile->isSpotOwned(entryName, episodeIndex, levelIndex);
  });
  placeLevelTowers();
  mapImages->sortFrames();
  screenState = kScreenPlay;
}

// The map's layout, named by the level or else the level before, every
// picture read whole, the pictures of its spots, and the sprites and
// particle effects every level draws.
base::WString KpMap::loadMapPictures(const LevelFile& file) {
  if (base::WString problem = KpResources::Instance()->sharedPicturesProblem(); !problem.empty()) return problem;
  const render::ParticleSystem& particles = *render::ParticleSystem::Instance();
  if (const base::WString& file = particles.GetUnreadableFile(); !file.empty())
    return u"the particle effects " + file + u" cannot be read";
  if (const base::WString& atlas = particles.GetUnreadableAtlas(); !atlas.empty())
    return u"the particle effects' atlas " + atlas + u" cannot be read";
  if (const std::optional<std::string> text = file.levelImageText()) levelImagePath = *text;
  mapImages = std::make_unique<KpMapImages>();
  if (base::WString problem = mapImages->load(LevelLayoutPath(levelImagePath), episodeIndex, mapEffects);
      !problem.empty())
    return problem;
  return mapImages->spotPicturesProblem();
}
