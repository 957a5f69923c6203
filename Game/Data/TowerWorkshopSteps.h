#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Game/Data/LevelPlace.h"
#include "Game/Data/UpgradeList.h"

// The Workshop's bought steps for placed towers, worked out once for each
// tier and kept for as long as what decides them stays as it was: the world
// adds them to every tower at every step, and working them out each time
// took a quarter of a played level's time in the sanitised build.
class TowerWorkshopSteps {
 public:
  // What decides the steps beside the tier's values: the warden's bought
  // levels and which towers are open on the level in the mode played.
  struct Sources {
    const void* warden = nullptr;
    std::uint64_t boughtVersion = 0;
    int mode = 0;
    LevelPlace level;

    bool operator==(const Sources&) const = default;
  };

  // Adds the tier's steps to the tower's bonus prototype, as
  // UpgradeList::applyToTower does.
  void addTo(const KpProto& tier, KpProto& bonus, const Sources& sources, const UpgradeList& upgrades,
             UpgradeLevelSource& levels, TowerUnlocks& unlocks);
  // For prototypes read again: a tier's address may be another's then.
  void clear() { byTier_.clear(); }

 private:
  struct Steps {
    bool known = false;
    // The tier's values the steps were worked out from.
    int id = 0;
    float range = 0.0f;
    float strength = 0.0f;
    float cooldown = 0.0f;
    std::vector<TowerStepBonus> bonuses;
  };

  Sources sources_;
  std::unordered_map<const KpProto*, Steps> byTier_;
};
