#pragma once

#include <cstddef>

class KpMap;

namespace testing_support {

class LevelRun;

// The campaign's busiest moment: of its normal levels, each played by its
// build order at double speed, the frame with the most units and shots on
// the map.

// Units and shots on the map.
std::size_t Crowd(const KpMap& map);

// Plays the busiest moment's level from its start to that many frames
// before the moment, the build order taken all the way. The moment is found
// once per process by playing every level through first. False when a level
// does not load.
bool PlayToBusiestMoment(LevelRun& level, int framesBefore = 0);

// The crowd at the busiest moment, once PlayToBusiestMoment has found it.
std::size_t BusiestCrowd();

}  // namespace testing_support
