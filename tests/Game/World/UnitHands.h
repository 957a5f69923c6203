#pragma once

#include <cstddef>
#include <vector>

#include "Game/World/KpEnemy.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"

// The test's hands on the units of a world, alone or the running map's:
// they step the units as the waves step them.
namespace unit_hands {

inline constexpr float kStep = 1.0f / 30.0f;
// Far longer than any unit needs to cross the first level.
inline constexpr int kMaxSteps = 30 * 600;

// Every unit on the map, those that join included, for one step.
inline void StepAll(KpWorld& world) {
  const std::vector<KpEnemy*>& units = world.waves->enemies();
  for (std::size_t i = 0; i < units.size(); ++i) units[i]->update(kStep);
}

// Steps until the unit leaves play; false when it never does.
inline bool RunUntilGone(KpWorld& world, const KpEnemy& unit) {
  for (int n = 0; n < kMaxSteps && unit.inPlay; ++n) StepAll(world);
  return !unit.inPlay;
}

}  // namespace unit_hands
