/*
 * Measures the cost of one world frame at a level's busiest point. A started game plays the level
 * to a set number of frames before its peak, then each timed iteration advances exactly one frame,
 * and the crowd size and tower count are reported beside the time.
 */
#include <benchmark/benchmark.h>

#include "Game/Map/KpMap.h"
#include "benchmarks/Game/BusiestFrames.h"
#include "benchmarks/Game/RunningGame.h"
#include "tests/Support/BusiestMoment.h"
#include "tests/Support/LevelRun.h"

namespace {

using game_bench::kFramesBeforePeak;
using game_bench::kMeasuredFrames;
using testing_support::LevelRun;

// One frame of the world per iteration; each repetition replays the level to
// its start first.
void BM_BusiestWorldFrame(benchmark::State& state) {
  game_bench::RunningGame* const game = game_bench::StartedGame(state);
  if (!game) return;
  LevelRun level(game->game());
  if (!testing_support::PlayToBusiestMoment(level, kFramesBeforePeak)) {
    state.SkipWithError("the build order does not reach the last group of waves");
    return;
  }
  KpMap& map = level.map();
  state.counters["crowd"] = static_cast<double>(testing_support::Crowd(map));
  state.counters["towers"] = static_cast<double>(map.towers.size());
  // Pinned to 1 so that every repetition times frames at the same speed.
  map.gameSpeed = 1.0f;
  for (auto _ : state) level.frame();
}
BENCHMARK(BM_BusiestWorldFrame)->Iterations(kMeasuredFrames)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace
