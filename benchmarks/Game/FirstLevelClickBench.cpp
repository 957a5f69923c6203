#include <benchmark/benchmark.h>

#include <chrono>

#include "Core/App/Task.h"
#include "Framework/GameWindow.h"
#include "Game/Data/LevelResult.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "benchmarks/Game/RunningGame.h"
#include "benchmarks/Game/ThreadTime.h"
#include "tests/Support/SyntheticEvents.h"
#include "tests/Support/WindowPixel.h"

namespace {

// The levels of the second episode, which no other benchmark plays: each
// repetition takes the next, so that every one is loaded for the first time
// in the process, as a player's first click on it loads it. Run the
// benchmark alone (--benchmark_filter=FirstClick) or first, before anything
// else has loaded a level.
constexpr int kEpisode = 1;
constexpr int kNormalMode = 1;
constexpr int kLevels = 5;
constexpr float kFrameTime = 1.0f / 60.0f;
// Passes of the main loop a click may take to leave the level select.
constexpr int kMostPasses = 10;

bool Pass(Game& game, float dt) { return static_cast<base::Task&>(game).Update(dt) == QL_OK; }

// The menus a player sees before the click, in seconds: a second each for
// the main menu, the episodes and the level select, quicker than a player
// reads and clicks through them. Their frames, here all of the level select,
// do what the game does in the time its menus leave idle.
constexpr float kMenuSeconds = 3.0f;

// The level select of the episode, with every level before this one won so
// that its plate is open, shown for the menus' time.
const HUDLevelPlate* ShowLevelSelect(Game& game, KpMap& map, int level) {
  for (int won = 0; won < level; ++won)
    map.profile->storeLevelResult(kEpisode, won, kNormalMode, LevelResult{.stars = 3});
  map.hud->closeAllWindows();
  map.difficultyMode = kNormalMode;
  map.episodeIndex = kEpisode;
  map.hud->openLevelSelect();
  for (float shown = 0.0f; shown < kMenuSeconds; shown += kFrameTime)
    if (!Pass(game, kFrameTime)) return nullptr;
  const auto* select = dynamic_cast<const HUDLevelSelect*>(map.hud->topWindow());
  if (map.screenState != kScreenLevelSelect || !select || static_cast<int>(select->plates.size()) <= level)
    return nullptr;
  return select->plates[static_cast<std::size_t>(level)].get();
}

// From the release of the click on the level's plate to the end of the pass
// that shows the level's first frame: the click is handed to the game as the
// desktop hands it, the level loads and its frame is presented. What the
// menus' frames did ahead is not in the time: the counter menus_ms is the
// main thread's processor time over them, so that the click's time and the
// work moved before it can be read together.
void BM_FirstClickOnALevel(benchmark::State& state) {
  game_bench::RunningGame* running = game_bench::StartedGame(state);
  if (!running) return;
  static int nextLevel = 0;
  if (nextLevel >= kLevels) return state.SkipWithError("every level of the episode was loaded before");
  const int level = nextLevel++;
  Game& game = running->game();
  KpMap& map = running->map();
  const std::uint32_t window = game.GetWindow()->GetNativeWindow().GetId();
  for (auto _ : state) {
    state.PauseTiming();
    const std::chrono::nanoseconds menusStart = game_bench::ThreadTime();
    const HUDLevelPlate* plate = ShowLevelSelect(game, map, level);
    state.counters["menus_ms"] =
        std::chrono::duration<double, std::milli>(game_bench::ThreadTime() - menusStart).count();
    if (!plate) {
      state.ResumeTiming();
      state.SkipWithError("the level select shows no open plate for the level");
      break;
    }
    const auto [x, y] = testing_support::WindowPixelOf(game, static_cast<float>(plate->left + plate->width / 2),
                                                       static_cast<float>(plate->top + plate->height / 2));
    testing_support::PostMouseButton(window, x, y, true, true);
    const bool pressed = Pass(game, 0.0f);
    testing_support::PostMouseButton(window, x, y, true, false);
    state.ResumeTiming();
    int passes = 0;
    while (pressed && map.screenState == kScreenLevelSelect && passes < kMostPasses && Pass(game, kFrameTime)) ++passes;
    if (map.screenState == kScreenLevelSelect || !map.levelLoadError.empty()) {
      state.SkipWithError("the click did not start the level");
      break;
    }
  }
  state.counters["level"] = level + 1;
}
BENCHMARK(BM_FirstClickOnALevel)
    ->Iterations(1)
    ->Repetitions(kLevels)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
