#pragma once

#include <chrono>

class Game;
class HUDLevelPlate;
class KpMap;

namespace game_bench {

// The passes of the main loop, each given the time since the one before, as
// the loop gives it; a game whose frames are paced holds each pass to the
// display's refresh.
class MainLoop {
 public:
  explicit MainLoop(Game& game);

  bool Pass();
  bool Run(float seconds);

 private:
  Game& game_;
  std::chrono::steady_clock::time_point last_;
};

// A player who clicks each screen as soon as they can: the time it takes to
// see a button and move the pointer onto it, about a quarter of a second to
// react and as much to aim.
inline constexpr float kAimSeconds = 0.5f;

// Passes frames until the map shows the screen; false when it does not come.
bool AwaitScreen(MainLoop& loop, const KpMap& map, int screenState);

// A click at the design point as the desktop gives it between two passes:
// the pointer's move onto it, the press and the release.
void PostClick(Game& game, float x, float y);

// The centre of the top screen's button of that name, a hover button of its
// list or a frame button; false when it has none.
bool ButtonCentre(const KpMap& map, const char16_t* name, float* x, float* y);

// A new player's way from the logos, each clicked away as it first shows, as
// the start benchmark clicks them, through the main menu's Play, the name
// offered and the first episode, each screen's button clicked once the
// player has aimed at it; ends on the level select, aimed at the first
// level's plate. Null when a screen does not come.
const HUDLevelPlate* WalkToTheFirstLevel(Game& game, MainLoop& loop, KpMap& map);

}  // namespace game_bench
