/*
 * Forms text table keys from ids by appending decimal numbers to fixed prefixes, so upgrade 3's
 * second step is "upgrade_3_step1".
 */
#include "Game/Data/TextKeys.h"

#include <string>

#include "Core/Base/TextConversion.h"

namespace {

// std::to_string gives plain decimal, with a '-' for negatives, which is widened from UTF-8.
base::WString Number(int value) { return base::ToWide(std::to_string(value), base::kEncodingUtf8); }

base::WString UpgradeKey(int upgradeId, const base::WString& suffix) {
  return u"upgrade_" + Number(upgradeId) + suffix;
}

}  // namespace

base::WString UnlockCardKey(int id) { return u"unlock_" + Number(id); }

base::WString UpgradeNameKey(int upgradeId) { return UpgradeKey(upgradeId, u"_name"); }

base::WString UpgradeStepKey(int upgradeId, int step) { return UpgradeKey(upgradeId, u"_step" + Number(step)); }

base::WString UpgradeCompleteKey(int upgradeId) { return UpgradeKey(upgradeId, u"_complete"); }

base::WString EpisodeTitleKey(int episode, bool hardcore) {
  // Episode 2 gives "episode2", or "episodeHardcore2" in hardcore.
  return (hardcore ? u"episodeHardcore" : u"episode") + Number(episode);
}
