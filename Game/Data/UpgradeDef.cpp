/*
 * Picks an upgrade's step by index, turns the player's bought level into a step through
 * UpgradeLevelSource, and checks target prototype ids against tower unlocks, where the map-wide id
 * always counts as open.
 */
#include "Game/Data/UpgradeDef.h"

#include <algorithm>

#include "Game/Data/UpgradeSources.h"

const UpgradeStep* UpgradeDef::getStep(int index) const {
  // The sign test comes before the cast, so a level of -1 gives null rather than a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= steps.size()) return nullptr;
  return steps[static_cast<std::size_t>(index)].get();
}

const UpgradeStep* UpgradeDef::boughtStep(UpgradeLevelSource& levels) const {
  return getStep(levels.getUpgradeLevel(id));
}

bool UpgradeDef::isUnlocked(bool byProgress, TowerUnlocks& unlocks) const {
  return std::any_of(targets.begin(), targets.end(), [&](int target) {
    if (target == kMapWide) return true;
    return byProgress ? unlocks.isUnlockedByProgress(target) : unlocks.isTowerUnlocked(target);
  });
}

bool UpgradeDef::targetsProto(int protoId) const {
  return std::find(targets.begin(), targets.end(), protoId) != targets.end();
}
