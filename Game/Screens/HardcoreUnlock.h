#pragma once

#include "Core/Base/WString.h"

class KpMap;

// An episode's hardcore levels open once the episode holds three stars for
// each of its levels, the ordinary and the hardcore ones alike.
int HardcoreStarsNeeded(KpMap& map, int episode);
bool HardcoreUnlocked(KpMap& map, int episode);
// Why the hardcore levels are still closed: the stars needed and those
// earned so far.
base::WString HardcoreLockedMessage(KpMap& map, int episode);
