/*
 * Runs the tower boost spell. Each apply adds the value's share of every tower's strength and
 * range to that tower's bonus. The first time a tower is met, it is counted in spellBoosts and
 * given a hammer effect. boosted_ records those towers, so each is marked once, its hammer
 * advances in update, it is forgotten when removed, and the destructor takes its mark back.
 */
#include "Game/World/TowersBoost.h"

#include <algorithm>

#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/UpgradeList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWorld.h"
#include "Game/World/ParticleEffect.h"

namespace {

constexpr float kHammerLift = 50.0f;

}  // namespace

TowersBoost::TowersBoost(KpWorld& world, float duration, float value)
    : KpModifier("", value, duration, nullptr), world_(world) {}

// Only the towers still on the map are touched: a tower that went without
// telling the boost is not there any more.
TowersBoost::~TowersBoost() {
  for (KpTower* tower : world_.towers) {
    // Clamped at 0 so the count never goes negative.
    if (holds(tower)) tower->spellBoosts = std::max(tower->spellBoosts - 1, 0);
  }
}

bool TowersBoost::holds(const KpTower* tower) const {
  return std::ranges::any_of(boosted_, [tower](const Boosted& boosted) { return boosted.tower == tower; });
}

void TowersBoost::update(KpWorld& world, KpEnemy* unit, float dt) {
  for (const Boosted& boosted : boosted_) boosted.hammer->update(dt);
  KpModifier::update(world, unit, dt);
}

void TowersBoost::apply(KpWorld& world, KpEnemy*, float) {
  for (KpTower* tower : world.towers) {
    const KpProto* proto = tower->getTierProto();
    if (proto && tower->bonus) {
      // This is added on every apply to every tower with a prototype and a bonus, marked or not;
      // value 0.25 on strength 40 adds 10.
      tower->bonus->strength += proto->strength * value;
      tower->bonus->range += proto->range * value;
    }
    if (holds(tower)) continue;
    ++tower->spellBoosts;
    auto hammer = std::make_unique<HeldParticleEffect>();
    hammer->start(world, "hammer", tower->x, tower->y - kHammerLift);
    if (ParticleEffect* effect = hammer->effect()) effect->speed = hammerSpeed(world);
    boosted_.push_back({tower, std::move(hammer)});
  }
}

void TowersBoost::onSourceRemoved(KpTower* tower) {
  KpModifier::onSourceRemoved(tower);
  // Drops the tower's entry and its hammer, so neither update nor the destructor reaches a tower
  // that is gone.
  std::erase_if(boosted_, [tower](const Boosted& boosted) { return boosted.tower == tower; });
}

// The hammer keeps time with the tower whose upgrades make it strike faster.
float TowersBoost::hammerSpeed(KpWorld& world) {
  const KpProto* base = world.protos ? world.protos->find(kHammerSpeedTower) : nullptr;
  const std::unique_ptr<KpProto> upgraded = base ? world.upgradedProto(kHammerSpeedTower) : nullptr;
  if (!upgraded || upgraded->speed == 0.0f) {
    missing_.report("the hammer's tower prototype 3004 is not in the sheets or has no speed");
    return 1.0f;
  }
  // E.g. a base speed of 2 and an upgraded speed of 1 play the hammer at 2; a zero upgraded speed
  // returns 1 above instead of dividing.
  return base->speed / upgraded->speed;
}
