#include <functional>
#include <memory>

#include "Game/Data/KpProto.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWorld.h"
#include "Game/World/ModifierWorld.h"

namespace {

// The first enemy whose current prototype has the ability and that is not
// held still stands within the share of its r from the tower. A boost spell
// keeps every such enemy off.
bool IsNearTowerWith(const KpWorld& world, const KpTower& tower, bool KpProto::*ability, float shareOfReach) {
  if (tower.spellBoosts > 0) return false;
  for (const KpEnemy* unit : LiveEnemies(world)) {
    const KpProto* proto = unit->getTierProto();
    if (!proto || !(proto->*ability) || unit->speedReduction == proto->speed) continue;
    if (Distance2D(tower.x, tower.y, unit->shownX, unit->shownY) <= proto->range * shareOfReach) return true;
  }
  return false;
}

}  // namespace

KpTower* KpWorld::addTower(const KpProto& prototype, float x, float y, KpFrameEntry* spot) {
  KpTower* tower = towers.add(std::make_unique<KpTower>(*this));
  tower->spot = spot;
  tower->x = tower->drawX = x;
  tower->y = tower->drawY = y;
  tower->init(&prototype);
  return tower;
}

bool KpWorld::isTowerDisabled(const KpTower& tower) const {
  return IsNearTowerWith(*this, tower, &KpProto::blockTower, 0.5f);
}

bool KpWorld::isTowerDebuffed(const KpTower& tower) const {
  return IsNearTowerWith(*this, tower, &KpProto::debuffTower, 1.0f);
}
