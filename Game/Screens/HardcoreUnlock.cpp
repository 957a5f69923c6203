#include "Game/Screens/HardcoreUnlock.h"

#include <algorithm>

#include "Core/Base/Format.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Map/KpMap.h"

namespace {

constexpr int kStarsPerLevel = 3;

}  // namespace

// Three stars for every ordinary level of the episode; an episode the setup
// sheet lacks counts -1 levels.
int HardcoreStarsNeeded(KpMap& map, int episode) { return kStarsPerLevel * std::max(map.getLevelCount(episode), 0); }

bool HardcoreUnlocked(KpMap& map, int episode) {
  return map.profile->getStarCount(episode) >= HardcoreStarsNeeded(map, episode);
}

base::WString HardcoreLockedMessage(KpMap& map, int episode) {
  WideFormat message(LocalStrings::Instance()->getString(u"HardcoreUnlockMessage"));
  message.AddInt(HardcoreStarsNeeded(map, episode)).AddInt(map.profile->getStarCount(episode)).Finish();
  return message.Text();
}
