#pragma once

#include <memory>

#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Data/UpgradeSources.h"
#include "Game/Data/UpgradedTowerProto.h"
#include "tests/Support/FuzzCheck.h"

namespace fuzz_support {

// Every tower open, on the level and by progress.
class EveryTowerOpen : public TowerUnlocks {
 public:
  bool isTowerUnlocked(int) override { return true; }
  bool isUnlockedByProgress(int) override { return true; }
};

// Every upgrade bought up to the same step; -1 for none.
class EveryUpgradeAt : public UpgradeLevelSource {
 public:
  explicit EveryUpgradeAt(int step) : step_(step) {}
  int getUpgradeLevel(int) override { return step_; }

 private:
  int step_;
};

// The upgrades, bought up to each step in turn, act on the map, on a copy of
// every prototype and on the bonus of a tower of each.
inline void ApplyUpgrades(const KpProtoLibrary& library, const UpgradeList& upgrades) {
  EveryTowerOpen unlocks;
  const auto apply = [&](const KpProto& proto, UpgradeLevelSource& levels) {
    Check(CreateUpgradedTowerProto(library, upgrades, levels, unlocks, proto.id) != nullptr,
          "a prototype of the library has an upgraded copy");
    KpProto bonus;
    bonus.clearBoostValues();
    upgrades.applyToTower(proto, bonus, levels, unlocks);
  };
  for (const int step : {-1, 0, 1, 2, 5}) {
    EveryUpgradeAt levels(step);
    const MapUpgradeBonus bonus = upgrades.applyToMap(levels);
    Check(bonus.lifeBonus >= 0 && bonus.enemyCostFraction >= 0.0f && bonus.startBudgetFraction >= 0.0f,
          "map-wide upgrades only add");
    for (const std::unique_ptr<KpProto>& proto : library.protos()) {
      apply(*proto, levels);
      for (const std::unique_ptr<KpProto>& tier : proto->children.list) apply(*tier, levels);
    }
  }
}

}  // namespace fuzz_support
