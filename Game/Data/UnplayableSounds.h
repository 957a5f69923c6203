#pragma once

#include <vector>

#include "Core/Base/WString.h"

// The sound files the game plays, the sound sheet's and the music's, each
// named once by its path: the sheet's in its order, then the tracks of
// music.
std::vector<base::WString> PlayedSoundFiles();
// Whether the sound file can be played whole: read whole, an Ogg stream page
// by page with its checksums.
bool PlaysWhole(const base::WString& path);
