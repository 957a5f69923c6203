/*
 * Builds a new prototype by copying the library's entry of that id and applying the bought upgrade
 * steps to the copy, leaving the library's prototype unchanged.
 */
#include "Game/Data/UpgradedTowerProto.h"

#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/UpgradeList.h"

std::unique_ptr<KpProto> CreateUpgradedTowerProto(const KpProtoLibrary& library, const UpgradeList& upgrades,
                                                  UpgradeLevelSource& levels, TowerUnlocks& unlocks, int id) {
  const KpProto* original = library.find(id);
  if (!original) return nullptr;
  auto copy = std::make_unique<KpProto>();
  copy->copyFrom(*original);
  upgrades.applyToProto(*copy, levels, unlocks);
  return copy;
}
