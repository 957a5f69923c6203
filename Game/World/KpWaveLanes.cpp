/*
 * Collects the lane keys of the waves starting at one spawn point, mapping the default spawner
 * through defaultSpawnPointId_.
 */
#include "Game/World/KpWaveLanes.h"

#include "Game/World/KpWaves.h"

std::vector<int> KpWaveLanes::laneKeysFrom(int spawnPointId) const {
  std::vector<int> keys;
  for (const KpWaveProto* wave : waves_.waves()) {
    const bool atDefault = wave->spawner == KpWaveProto::kDefaultSpawner;
    // With no default point set, default-spawner waves match no spawn point.
    if (atDefault && !defaultSpawnPointId_) continue;
    if ((atDefault ? *defaultSpawnPointId_ : wave->spawner) != spawnPointId) continue;
    for (const KpWaveEntry* entry : wave->entries) keys.push_back(entry->laneKey());
  }
  return keys;
}
