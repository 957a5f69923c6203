/*
 * Implements a tower's own auras, each acting from its source tower: revealing invisible enemies,
 * paying gold income and boosting nearby towers. The reveal and the boost take their reach from
 * AuraReach on the source's current tier prototype. When that prototype is missing, they report it
 * through their note and do nothing.
 */
#include "Game/World/TowerAuras.h"

#include "Game/Data/KpProto.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWorld.h"

namespace {

constexpr float kPercent = 100.0f;

}  // namespace

float AuraReach(const KpTower& tower) {
  const KpProto* proto = tower.getTierProto();
  // E.g. range 200 and radius_mult 1.5 give 200 * 0.5 * 1.5 = 150.
  return proto ? proto->range * 0.5f * tower.spotProperty("radius_mult") : 0.0f;
}

ShowInvisible::ShowInvisible(KpTower* tower) : KpModifier("", 0.0f, kUnlimited, tower) {}

void ShowInvisible::apply(KpWorld& world, KpEnemy*, float) {
  if (!source) return;
  if (!source->getTierProto()) {
    missing_.report("the revealing tower's prototype is not in the sheets");
    return;
  }
  const float reach = AuraReach(*source);
  for (KpEnemy* unit : LiveEnemies(world)) {
    // Only enemies strictly inside the reach are revealed, and their opacity returns to full.
    if (!(Distance2D(source->x, source->y, unit->x, unit->y) < reach)) continue;
    unit->invisibleTime = 0.0f;
    unit->targetOpacity = 1.0f;
  }
}

GoldIncomerModifier::GoldIncomerModifier(int goldIncome, float runEvery, KpTower* tower)
    : KpModifier("", 0.0f, kUnlimited, tower), income(goldIncome) {
  period = runEvery;
}

void GoldIncomerModifier::apply(KpWorld& /*world*/, KpEnemy*, float) {
  if (source) source->payIncome();
}

MagicTowerBoost::MagicTowerBoost(KpTower* tower) : KpModifier("", 0.0f, kUnlimited, tower) {}

void MagicTowerBoost::apply(KpWorld& world, KpEnemy*, float) {
  if (!source) return;
  const KpProto* own = source->getTierProto();
  if (!own) {
    missing_.report("the boosting tower's prototype is not in the sheets");
    return;
  }
  // speed is a percent: 20 gives a share of 0.2, so a tower with strength 50 and range 100 gains
  // 10 and 20.
  const float share = own->speed / kPercent;
  const float reach = AuraReach(*source);
  for (KpTower* tower : world.towers) {
    // The source itself, other boosting towers and towers without a bonus are skipped; unlike the
    // reveal, this reach includes its edge.
    const KpProto* proto = tower == source ? nullptr : tower->getTierProto();
    if (!proto || proto->boostTower || !tower->bonus) continue;
    if (!(reach >= Distance2D(source->x, source->y, tower->x, tower->y))) continue;
    tower->bonus->strength += proto->strength * share;
    tower->bonus->range += proto->range * share;
    tower->boosted = true;
  }
}
