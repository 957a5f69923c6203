/*
 * Caches each tier's Workshop bonuses under the tier's address and adds them to a tower's bonus
 * prototype. They are worked out again only when the sources or the tier's values change.
 */
#include "Game/Data/TowerWorkshopSteps.h"

#include "Game/Data/KpProto.h"

void TowerWorkshopSteps::addTo(const KpProto& tier, KpProto& bonus, const Sources& sources, const UpgradeList& upgrades,
                               UpgradeLevelSource& levels, TowerUnlocks& unlocks) {
  // Any change of sources, such as a new boughtVersion, drops every cached tier at once.
  if (!(sources == sources_)) {
    byTier_.clear();
    sources_ = sources;
  }
  Steps& steps = byTier_[&tier];
  // The stored id, range, strength and cooldown catch a tier changed in place at the same address.
  if (!steps.known || steps.id != tier.id || steps.range != tier.range || steps.strength != tier.strength ||
      steps.cooldown != tier.cooldown) {
    steps = {true, tier.id, tier.range, tier.strength, tier.cooldown, upgrades.towerBonuses(tier, levels, unlocks)};
  }
  // The cached bonuses are added to bonus on every call, whether they were just worked out or not.
  UpgradeList::addTowerBonuses(steps.bonuses, bonus);
}
