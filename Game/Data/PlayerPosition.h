#pragma once

#include "Game/Data/LevelPlace.h"

// Where the player stands, as the tower unlocks ask the map: the level being
// played, its difficulty mode and the furthest progress of the profile.
class PlayerPosition {
 public:
  virtual ~PlayerPosition() = default;

  virtual LevelPlace getCurrentLevel() = 0;
  // 0 easy, 1 normal, 2 hard, 3 hardcore.
  virtual int getDifficultyMode() = 0;
  virtual LevelPlace getFurthestProgress() = 0;
};

// A player standing on one level in one mode, nowhere further: the tables
// asked what they open there, without a profile.
class PlayerStandingAt : public PlayerPosition {
 public:
  LevelPlace getCurrentLevel() override { return place; }
  int getDifficultyMode() override { return mode; }
  LevelPlace getFurthestProgress() override { return place; }

  LevelPlace place;
  // Normal.
  int mode = 1;
};
