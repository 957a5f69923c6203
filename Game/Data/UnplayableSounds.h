#pragma once

#include <vector>

#include "Core/Base/WString.h"

// The sound files the game plays, the sound sheet's and the music's, that
// cannot be played whole, each read whole and named once by its path: the
// sheet's in its order, then the tracks of music.
std::vector<base::WString> UnplayableSounds();
