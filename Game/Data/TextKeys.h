#pragma once

#include "Core/Base/WString.h"

// The keys of the texts the screens form from what the sheets name. Whoever
// shows one of these texts, and whatever checks the table holds it, forms it
// here.

// The unlock card of a tower or spell the unlock sheet opens.
base::WString UnlockCardKey(int id);
// An upgrade's name, the words of each step (from 0) and the words once all
// are bought.
base::WString UpgradeNameKey(int upgradeId);
base::WString UpgradeStepKey(int upgradeId, int step);
base::WString UpgradeCompleteKey(int upgradeId);
// An episode's title on the episode select, in the normal modes or hardcore.
base::WString EpisodeTitleKey(int episode, bool hardcore);
