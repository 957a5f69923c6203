#pragma once

#include <vector>

#include "Core/Base/WString.h"

// The menus' track, from the logos to the level select.
inline constexpr char16_t kMenuMusic[] = u"kp/data/music/main_menu.ogg";

// The track of a level of the episode: the first episodes have one of their
// own, the others play the first.
base::WString MusicTrackOf(int episodeIndex);

// Every track the game plays, the menus' first.
std::vector<base::WString> MusicTracks();
