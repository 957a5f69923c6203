/*
 * Picks the tier prototype an enemy or tower uses from a base prototype's children, by matching a
 * child's levelId, and falls back to the last child or to the base.
 */
#include "Game/Data/ProtoTiers.h"

#include <algorithm>
#include <limits>

#include "Game/Data/KpProtoLibrary.h"

namespace {

// Scans in list order, so among children sharing a levelId the first is always the one returned.
const KpProto* TierWithLevelId(const KpProto& base, int levelId) {
  for (const std::unique_ptr<KpProto>& tier : base.children.list)
    if (tier->levelId == levelId) return tier.get();
  return nullptr;
}

}  // namespace

const KpProto* TierOrLast(const KpProto& base, int tier) {
  // Tier 0, or a base without children, gives the base itself.
  if (tier == 0 || base.children.list.empty()) return &base;
  if (const KpProto* match = TierWithLevelId(base, tier)) return match;
  // A tier no child matches, say 7 when the children have levelIds 1 and 2, gives the last child.
  return base.children.list.back().get();
}

const KpProto* EnemyTierProto(const KpProtoLibrary& library, int unitId, int entryUpgrade) {
  // Upgrade 1 becomes tier 0, the base; upgrade 0 becomes tier -1, which gives the last child
  // unless one has levelId -1.
  const KpProto* base = library.find(unitId);
  // A level file may give any int; the lowest has no tier below it.
  return base ? TierOrLast(*base, std::max(entryUpgrade, std::numeric_limits<int>::min() + 1) - 1) : nullptr;
}

const KpProto* TowerTierProto(const KpProtoLibrary& library, int towerProtoId, int k, int currentTierId) {
  const KpProto* base = library.find(towerProtoId);
  if (!base) return nullptr;
  // Only k of -1 falls back; any other k must equal a child's levelId or the result is null.
  return k == -1 ? TierOrLast(*base, currentTierId) : TierWithLevelId(*base, k);
}
