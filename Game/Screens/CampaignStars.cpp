/*
 * Sums a profile's stars episode by episode, asking the campaign for each episode's level counts
 * until getLevelCount answers -1.
 */
#include "Game/Screens/CampaignStars.h"

#include <algorithm>

#include "Game/PlayerProfile.h"
#include "Game/ProfileOwner.h"

namespace {

constexpr int kStarsPerLevel = 3;
constexpr int kNormalModes[] = {0, 1, 2};
constexpr int kHardcoreMode = 3;

// A damaged profile may hold more stars than a level gives.
int LevelStars(int stored) { return std::clamp(stored, 0, kStarsPerLevel); }

}  // namespace

CampaignStars CountCampaignStars(PlayerProfile& profile, ProfileOwner& campaign) {
  CampaignStars stars;
  for (int episode = 0; campaign.getLevelCount(episode) != -1; ++episode) {
    const int normalLevels = campaign.getLevelCount(episode);
    // An episode with no normal levels adds nothing, not even its hardcore levels.
    if (normalLevels <= 0) continue;
    // A negative hardcore count is taken as none.
    const int hardcoreLevels = std::max(0, campaign.getHardcoreLevelCount(episode));
    for (int level = 0; level < normalLevels; ++level) {
      int best = 0;
      for (const int mode : kNormalModes) best = std::max(best, LevelStars(profile.getStoredStars(episode, level, mode)));
      stars.earned += best;
    }
    for (int level = 0; level < hardcoreLevels; ++level)
      stars.earned += LevelStars(profile.getStoredStars(episode, level, kHardcoreMode));
    // Three per level: 10 normal and 5 hardcore levels make 45 possible.
    stars.possible += kStarsPerLevel * (normalLevels + hardcoreLevels);
  }
  return stars;
}
