/*
 * Turns the outcome of a level into rewards. Stars come from the share of life left, gems come
 * from the star positions newly reached, and an episode's bonus flag comes from a fixed table by
 * index.
 */
#include "Game/Data/LevelRewards.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kMaxStars = 3;
// By star position, from the first.
constexpr std::array<int, kMaxStars> kStarGems = {3, 5, 5};
// By episode, from 0.
constexpr std::array<int, 6> kEpisodeBonusFlags = {1, 2, 3, 4, 5, 6};

}  // namespace

int StarsForLife(float life, float maxLife) {
  // The negated test also gives 0 stars for a NaN maximum.
  if (!(maxLife > 0.0f)) return 0;
  const float share = life / maxLife;
  // For example, 50 of 100 life gives 2 stars, 1 of 100 gives 1, and life above the maximum gives
  // 3.
  if (share >= 1.0f) return 3;
  if (share >= 0.5f) return 2;
  if (share > 0.0f) return 1;
  return 0;
}

int GemsForNewStars(int oldStars, int newStars) {
  int gems = 0;
  // Only positions above the old count are paid: from 1 star to 3, positions 2 and 3 give 10 gems,
  // and a new count no higher than the old one gives 0.
  for (int position = std::clamp(oldStars, 0, kMaxStars) + 1; position <= std::min(newStars, kMaxStars); ++position)
    gems += kStarGems[static_cast<std::size_t>(position - 1)];
  return gems;
}

std::optional<int> EpisodeBonusFlag(int episode) {
  if (episode < 0 || episode >= static_cast<int>(kEpisodeBonusFlags.size())) return std::nullopt;
  return kEpisodeBonusFlags[static_cast<std::size_t>(episode)];
}
