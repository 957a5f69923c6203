#pragma once

#include "Game/Data/PlayerPosition.h"

namespace testing_support {

// A player's place in the campaign that the test sets field by field: the
// level being played, the mode (1 normal) and the furthest level reached.
class FakePlayerPosition : public PlayerPosition {
 public:
  LevelPlace getCurrentLevel() override { return current; }
  int getDifficultyMode() override { return mode; }
  LevelPlace getFurthestProgress() override { return furthest; }

  LevelPlace current;
  int mode = 1;
  LevelPlace furthest;
};

}  // namespace testing_support
