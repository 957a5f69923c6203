/*
 * Builds, places, upgrades and sells towers on the map's spots. buildTower charges the upgraded
 * price, then placeTower hides the spot frame and adds the tower at the frame's centre;
 * placeLevelTowers places preset towers the same way without charging. sellTower refunds part of
 * the tier costs and detaches the beam, bullets and effect sprites before the map's list takes the
 * tower. StartTowerEffect hands each emitter to towerEmitters, which the map's update advances and
 * deletes once it stops running.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "Core/Base/OwnedPointers.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/TowerWorkshopSteps.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Data/UpgradedTowerProto.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTutorial.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpParticle.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"

namespace {

constexpr float kUpgradeEffectDrop = 15.0f;

// A one-shot effect of the tower commands, playing at the map point.
void StartTowerEffect(KpMap& map, const std::string& name, float x, float y) {
  // A name the particle system cannot make gives no emitter, and no effect plays.
  std::unique_ptr<render::ParticleEmitter> emitter = render::ParticleSystem::Instance()->CreateEmitter(name);
  if (!emitter) return;
  emitter->SetPosition(x, y, 1);
  emitter->SetState(render::ParticleEmitter::kRunning);
  // Ownership moves to towerEmitters as a raw pointer.
  map.towerEmitters.push_back(emitter.release());
}

}  // namespace

// Null when any of the four sources is missing; callers then fall back to the sheet's own
// prototype.
std::unique_ptr<KpProto> KpMap::upgradedProto(int id) const {
  if (!protos || !upgrades || !profile || !unlockTable) return nullptr;
  return CreateUpgradedTowerProto(*protos, *upgrades, *profile, *unlockTable, id);
}

void KpMap::applyUpgrades(KpTower& tower) {
  const KpProto* tier = tower.getTierProto();
  // A tower without a tier prototype or a bonus, or a map without a profile, gets nothing added.
  if (!tier || !tower.bonus || !profile) return;
  const TowerWorkshopSteps::Sources sources{profile.get(), profile->upgradeLevelsVersion(), difficultyMode,
                                            getCurrentLevel()};
  workshopSteps_->addTo(*tier, *tower.bonus, sources, *upgrades, *profile, *unlockTable);
}

KpTower* KpMap::buildTower(const KpProto& prototype, KpFrameEntry* spotImage) {
  if (!wallet || !spotImage) return nullptr;
  const std::unique_ptr<KpProto> upgraded = upgradedProto(prototype.id);
  // Example: a sheet cost of 100 that upgrades lower to 80 needs 80 money; with 79 nothing is
  // spent and null is returned.
  const float price = upgraded ? upgraded->cost : prototype.cost;
  if (price > static_cast<float>(wallet->money)) return nullptr;
  // The price is truncated when spent, so a price of 80.7 passes the check only with 81 money and
  // charges 80.
  wallet->spendMoney(static_cast<int>(price));
  KpTower* tower = placeTower(prototype, *spotImage);
  w4::SoundTags::Instance()->Play(kBuildSoundTag);
  StartTowerEffect(*this, "build", tower->x, tower->y);
  KpTutorial::tell(u"tower_built");
  return tower;
}

// Example: a 64 by 64 frame at (100, 200) puts the tower at (132, 232). The frame stays hidden
// until sellTower shows it again.
KpTower* KpMap::placeTower(const KpProto& prototype, KpFrameEntry& spotImage) {
  spotImage.visible = false;
  return addTower(prototype, spotImage.x + spotImage.width * 0.5f, spotImage.y + spotImage.height * 0.5f, &spotImage);
}

// A tower the level puts on a spot is the level's gift: it costs nothing.
void KpMap::placeLevelTowers() {
  if (!mapImages || !protos) return;
  const std::vector<KpFrameEntry*>& spotImages = mapImages->spotFrames();
  for (KpFrameEntry* spotImage : spotImages) {
    // Spots without a spot record or a preset id are skipped, as are ids the library cannot find.
    const std::optional<int> id = spotImage->spot ? PresetTowerId(*spotImage->spot) : std::nullopt;
    // The level was refused before its spots were placed when the sheets
    // lack the tower.
    const KpProto* prototype = id ? protos->find(*id) : nullptr;
    if (prototype) placeTower(*prototype, *spotImage);
  }
}

// The tower's new tier shows: a burst of particles a little below it.
void KpMap::onTowerUpgraded(KpTower& tower) {
  StartTowerEffect(*this, "upgrade", tower.x, tower.y + kUpgradeEffectDrop);
  w4::SoundTags::Instance()->Play(kUpgradeSoundTag);
  KpTutorial::tell(u"tower_upgraded");
}

void KpMap::sellTower(KpTower* tower) {
  // A tower the map's list does not hold is left alone.
  if (!tower || !towers.contains(tower)) return;
  // The menu of the tower closes before it goes and never draws it again.
  if (towerMenu && towerMenu->tower == tower) {
    towerMenu->close();
    towerMenu->tower = nullptr;
  }
  if (wallet) {
    float value = 0.0f;
    if (const KpProto* tierProto = tower->getTierProto()) {
      // The tier and its parent are truncated separately, summed, scaled by sellFactor and
      // floored: 150.6 and 100.9 give 250, and 0.5 of that gives 125.
      value = std::trunc(tierProto->cost);
      if (tierProto->parent != -1 && protos)
        if (const KpProto* parent = protos->find(tierProto->parent)) value += std::trunc(parent->cost);
    }
    wallet->addMoney(static_cast<int>(std::floor(value * sellFactor)));
  }
  // The held unit's effects still name the tower until its shots go.
  if (tower->beam && tower->beam->isRunning()) {
    if (KpEnemy* held = tower->beam->target) {
      held->removeModifiersFrom(tower);
      if (held->state == KpEnemy::kHeldInBeam) held->state = KpEnemy::kWalking;
    }
    tower->beam->finish();
  }
  // Shots still in flight go with their tower.
  if (bullets) bullets->removeTowerBullets(tower);
  tower->beam = nullptr;
  StartTowerEffect(*this, "build", tower->x, tower->y);
  w4::SoundTags::Instance()->Play(kSellSoundTag);
  if (tower->disabledSprite) RemoveAndDeletePointer(effectSprites, static_cast<KpSprite*>(tower->disabledSprite));
  if (tower->debuffSprite) RemoveAndDeletePointer(effectSprites, static_cast<KpSprite*>(tower->debuffSprite));
  if (tower->spot) tower->spot->visible = true;
  // Taken last, after every step above has read the tower.
  towers.take(tower);
}
