#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Core/Base/IgnoreResult.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "benchmarks/Game/RunningGame.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/LevelRun.h"

namespace {

using testing_support::CampaignBuildOrder;
using testing_support::LevelRun;

// Longer than any level lasts at double speed.
constexpr float kMaxRoundSeconds = 900.0f;
// The world's step of every frame, drawn one frame in this many as the
// game's tests draw, so that a round takes seconds, not minutes.
constexpr int kFramesPerDraw = 6;

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0;
  std::size_t resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The most the process has held resident since it started: what a round
// makes and frees again between two rows shows here only.
double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string field;
  while (status >> field) {
    if (field == "VmHWM:") {
      double kib = 0.0;
      status >> kib;
      return kib / 1024.0;
    }
  }
  return 0.0;
}

// The files, sockets and pipes the process holds open, less the one that
// lists them.
double OpenFiles() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return static_cast<double>(count - 1);
}

// One round is the next level of the campaign, in both modes in turn, played
// from its start to its end by the build order it was designed with, at
// double speed, through the game's whole frame: input, world, screens and
// drawing. Each repetition is a round; its row gives what the process holds
// after it and the frame time within it, so that a leak shows as a figure
// that grows from round to round; the peak of the last row is the whole
// playthrough's (14 rounds play every level once). Twenty to fifty rounds,
// for example:
// build/release/benchmarks/game_bench --benchmark_filter=LongPlay --benchmark_repetitions=30
void BM_LongPlayRound(benchmark::State& state) {
  game_bench::RunningGame* const game = game_bench::StartedGame(state);
  if (!game) return;
  static std::size_t rounds = 0;
  const std::vector<CampaignBuildOrder>& orders = testing_support::CampaignBuildOrders();
  const CampaignBuildOrder& order = orders[rounds++ % orders.size()];
  game->game().SetFramesPerDraw(kFramesPerDraw);
  LevelRun level(game->game());
  long frames = 0;
  double frameSeconds = 0.0;
  double slowestFrame = 0.0;
  bool ended = false;
  for (auto _ : state) {
    if (!level.loadCampaignLevel(order.mode, order.episode, order.level)) {
      state.SkipWithError("the level does not load");
      return;
    }
    level.map().gameSpeed = 2.0f;
    testing_support::BuildOrderPlayer player(level, order.steps);
    const long maxFrames = static_cast<long>(kMaxRoundSeconds / LevelRun::kFrameStep);
    for (; frames < maxFrames && !(ended = level.ended()); ++frames) {
      player.play();
      const auto start = std::chrono::steady_clock::now();
      base::IgnoreResult(game->game().Tick(LevelRun::kFrameStep),
                         "a frame that fails is dropped, as the game drops it");
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      frameSeconds += seconds;
      slowestFrame = std::max(slowestFrame, seconds);
    }
  }
  state.SetLabel(order.name);
  state.counters["won"] = ended && level.won();
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["frame_ms"] = frames ? frameSeconds * 1000.0 / static_cast<double>(frames) : 0.0;
  state.counters["slowest_frame_ms"] = slowestFrame * 1000.0;
  state.counters["resident_MiB"] = ResidentMiB();
  state.counters["peak_resident_MiB"] = PeakResidentMiB();
  state.counters["open_files"] = OpenFiles();
}
BENCHMARK(BM_LongPlayRound)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
