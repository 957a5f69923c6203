#pragma once

// The mode a level is played in, as the map and the profile store it: the
// hardcore mode has levels, lives and stars of its own.
inline constexpr int kHardcoreMode = 3;
