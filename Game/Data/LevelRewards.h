#pragma once

#include <optional>

// The gems of the one-time bonus for an episode whose every normal level has
// a star.
inline constexpr int kEpisodeBonusGems = 100;

// Stars for the life left at the level's end: three with the hearth whole,
// two from half of it, one while any is left. A level without a maximum life
// earns none.
int StarsForLife(float life, float maxLife);

// The gems for the stars first reached on a level: 3 for the first star, 5
// each for the second and the third.
int GemsForNewStars(int oldStars, int newStars);

// The profile's event flag that marks the episode's bonus as paid; none for
// an episode the campaign has no flag for.
std::optional<int> EpisodeBonusFlag(int episode);
