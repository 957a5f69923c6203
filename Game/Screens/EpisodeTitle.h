#pragma once

#include "Core/Base/WString.h"

// The episode's name as every screen shows it: the string of "episode" or,
// in hardcore, "episodeHardcore" with the 0-based index appended to the key,
// so each episode has a name of its own.
base::WString EpisodeTitle(int episode, int mode);
