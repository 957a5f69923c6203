#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>

#include "tests/Support/TempFolder.h"

class Game;
class KpMap;

namespace game_bench {

// How the game's frames follow each other: as fast as they can, as the tests
// step them, or each held to the display's refresh, as a player sees them.
enum class Frames { kUnpaced, kPaced };

// The game started once for every benchmark of the run, with a profile that
// has bought nothing, on the built data seen through links; its normal levels
// folder is its own, where level_01_06 is a copy of level_01_05 that a
// benchmark may give a route cache. It fills a display of 1366 x 768, the X
// server the README's figures of the program come from.
class RunningGame {
 public:
  explicit RunningGame(Frames frames);
  ~RunningGame();
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  bool ok() const { return ok_; }
  Frames frames() const { return frames_; }
  Game& game() const { return *game_; }
  KpMap& map() const;
  const std::filesystem::path& dataRoot() const { return dataRoot_.Path(); }

 private:
  testing_support::TempFolder userFolder_;
  testing_support::TempFolder dataRoot_;
  Frames frames_;
  Game* game_ = nullptr;
  bool ok_ = false;
};

// The first call starts the game with its frames as asked.
RunningGame& TheGame(Frames frames = Frames::kUnpaced);
// The game, or null with the benchmark skipped when it does not start or
// was started with other frames (run such a benchmark alone).
RunningGame* StartedGame(benchmark::State& state, Frames frames = Frames::kUnpaced);

}  // namespace game_bench
