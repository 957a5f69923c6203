/*
 * Sums the prices of a tower's upgrade tiers, walking back from the target prototype through each
 * tier's require to the tier the tower already has; a broken or circular chain falls back to the
 * target's own cost.
 */
#include "Game/Data/UpgradeChainCost.h"

#include <algorithm>

#include "Core/Base/LogMessage.h"
#include "Game/Data/KpProto.h"

float UpgradeChainCost(int currentTier, const std::vector<const KpProto*>& tiers, const KpProto* proto) {
  if (!proto) return 0.0f;
  float total = 0.0f;
  const KpProto* step = proto;
  // A chain without a circle visits proto and each tier at most once.
  for (std::size_t visited = 0; visited <= tiers.size(); ++visited) {
    total += step->cost;
    // Example: currentTier 1, proto costs 40 and requires 2, tier 2 costs 30 and requires 1. The
    // total goes 40, then 70, and 70 is returned at tier 2.
    if (step->require == currentTier) return total;
    const int wanted = step->require;
    const auto previous = std::find_if(tiers.begin(), tiers.end(),
                                       [wanted](const KpProto* tier) { return tier && tier->levelId == wanted; });
    if (previous == tiers.end()) {
      QL_LOG(u"Tier %d of tower %d follows tier %d, which is not offered; it costs its own price\n")
          .AddArg(proto->levelId)
          .AddArg(proto->parent)
          .AddArg(wanted);
      // The partial total is dropped here, not returned.
      return proto->cost;
    }
    step = *previous;
  }
  // Reached only after tiers.size()+1 steps that never met currentTier, which a chain without a
  // repeat cannot take.
  QL_LOG(u"The tiers before tier %d of tower %d require each other in a circle; it costs its own price\n")
      .AddArg(proto->levelId)
      .AddArg(proto->parent);
  return proto->cost;
}
