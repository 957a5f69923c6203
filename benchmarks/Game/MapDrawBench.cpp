#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Render.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Platform/Clock.h"
#include "Platform/FramePacer.h"
#include "Platform/GraphicsDevice.h"
#include "benchmarks/Game/BusiestFrames.h"
#include "benchmarks/Game/RunningGame.h"
#include "benchmarks/Game/ThreadTime.h"
#include "tests/Support/BusiestMoment.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/MapRecording.h"

namespace {

using game_bench::ThreadTime;
using testing_support::LevelRun;
using testing_support::RecordMapFrame;

// The level standing still at the campaign's busiest moment, reached once
// for every benchmark of the run; null, with the benchmark skipped, when the
// game or the level cannot get there.
KpMap* BusiestMap(benchmark::State& state) {
  game_bench::RunningGame* const game = game_bench::StartedGame(state);
  if (!game) return nullptr;
  static LevelRun run(game->game());
  static const bool reached = testing_support::PlayToBusiestMoment(run);
  if (!reached) {
    state.SkipWithError("the build order does not reach the last group of waves");
    return nullptr;
  }
  return &run.map();
}

// A frame that does not record or replay measures nothing: the run stops
// and says so.
bool FrameWent(benchmark::State& state, QLResultEnum result) {
  if (result == QL_OK) return true;
  state.SkipWithError("a frame cannot be recorded or replayed");
  return false;
}

void Report(benchmark::State& state, render::Render& render, KpMap& map) {
  state.counters["batches"] = static_cast<double>(render.GetReplayedDrawCount());
  state.counters["crowd"] = static_cast<double>(testing_support::Crowd(map));
}

// Microseconds per frame of one phase, as a counter.
benchmark::Counter PerFrame(std::chrono::steady_clock::duration spent) {
  return benchmark::Counter(std::chrono::duration<double, std::micro>(spent).count(),
                            benchmark::Counter::kAvgIterations);
}

benchmark::Counter PerFrame(std::uint64_t count) {
  return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
}

// The given share of the samples lies at or below the value, in microseconds.
double Percentile(std::vector<std::chrono::nanoseconds> samples, double share) {
  if (samples.empty()) return 0.0;
  const auto at = samples.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), at, samples.end());
  return std::chrono::duration<double, std::micro>(*at).count();
}

// The running game with a level played to about a second before the
// busiest moment, from where the world plays on at the player's normal
// speed; ok() is false, with the benchmark skipped, when the game or the
// level cannot get there. With the argument "kept" at 1 the device draws
// off-screen and copies each frame into the window, as it does for tests; at
// 0 it draws as the game does.
class BusiestFrames {
 public:
  explicit BusiestFrames(benchmark::State& state) : game_(game_bench::StartedGame(state)) {
    if (!game_) return;
    level_.emplace(game_->game());
    if (!testing_support::PlayToBusiestMoment(*level_, game_bench::kFramesBeforePeak)) {
      state.SkipWithError("the build order does not reach the last group of waves");
      return;
    }
    level_->map().gameSpeed = 1.0f;
    platform::GraphicsDevice::KeepFramesAfterPresent(state.range(0) != 0);
    // The device moves its back buffer at a present.
    device().Present();
    ok_ = true;
  }

  bool ok() const { return ok_; }
  render::RenderDX9& render() const { return static_cast<render::RenderDX9&>(*game_->game().GetRender()); }
  platform::GraphicsDevice& device() const { return *render().GetDevice(); }
  LevelRun& level() { return *level_; }
  KpMap& map() { return level_->map(); }

 private:
  game_bench::RunningGame* game_;
  std::optional<LevelRun> level_;
  bool ok_ = false;
};

// The frames around the busiest moment as the game makes them, phase by
// phase: the world's update, the recording of the map's drawing, its replay
// on the graphics device and the present, which waits for the picture. Each
// repetition replays the level to there first. Beside the phases' times, what
// the device asked of GL per frame, and whether it drew straight into the
// window.
void BM_BusiestMapDrawFrame(benchmark::State& state) {
  BusiestFrames frames(state);
  if (!frames.ok()) return;
  render::RenderDX9& render = frames.render();
  platform::GraphicsDevice& device = frames.device();
  device.ClearCounters();
  using Clock = std::chrono::steady_clock;
  Clock::duration update{}, record{}, replay{}, present{};
  std::vector<std::chrono::nanoseconds> work;
  work.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const std::chrono::nanoseconds workStart = ThreadTime();
    const Clock::time_point start = Clock::now();
    frames.level().frame();
    const Clock::time_point updated = Clock::now();
    if (!FrameWent(state, RecordMapFrame(render, frames.map()))) break;
    const Clock::time_point recorded = Clock::now();
    if (!FrameWent(state, render.ExecuteCommands())) break;
    const Clock::time_point replayed = Clock::now();
    work.push_back(ThreadTime() - workStart);
    device.Present();
    const Clock::time_point presented = Clock::now();
    update += updated - start;
    record += recorded - updated;
    replay += replayed - recorded;
    present += presented - replayed;
  }
  const platform::GraphicsCounters& counts = device.GetCounters();
  state.counters["update_us"] = PerFrame(update);
  state.counters["record_us"] = PerFrame(record);
  state.counters["replay_us"] = PerFrame(replay);
  state.counters["present_us"] = PerFrame(present);
  // The main thread's processor time for update, record and replay together.
  state.counters["work_p50_us"] = Percentile(work, 0.5);
  state.counters["work_p90_us"] = Percentile(work, 0.9);
  state.counters["draws"] = PerFrame(counts.draws);
  state.counters["programs"] = PerFrame(counts.programBinds);
  state.counters["textures"] = PerFrame(counts.textureBinds);
  state.counters["buffers"] = PerFrame(counts.bufferBinds);
  state.counters["attributes"] = PerFrame(counts.attributeSetups);
  state.counters["uniforms"] = PerFrame(counts.uniformUploads);
  state.counters["uploads"] = PerFrame(counts.bufferUploads);
  state.counters["uploaded_B"] = PerFrame(counts.uploadedBytes);
  state.counters["crowd"] = static_cast<double>(testing_support::Crowd(frames.map()));
  state.counters["in_window"] = device.IsBackBufferTheWindow() ? 1.0 : 0.0;
}
BENCHMARK(BM_BusiestMapDrawFrame)
    ->ArgName("kept")
    ->DenseRange(0, 1)
    ->Iterations(game_bench::kMeasuredFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// Processor time of the whole process, its graphics driver's threads
// included.
std::chrono::microseconds ProcessTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto time = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  return time(usage.ru_utime) + time(usage.ru_stime);
}

// The same frames, each begun at the display's refresh as the game paces
// them where the driver has no vertical sync: the cores the process keeps
// busy (processor time over wall time) and the frames it shows per second.
void BM_BusiestMapPacedCores(benchmark::State& state) {
  BusiestFrames frames(state);
  if (!frames.ok()) return;
  render::RenderDX9& render = frames.render();
  platform::GraphicsDevice& device = frames.device();
  platform::FramePacer pacer(game_bench::kDisplayRate);
  const auto wallStart = std::chrono::steady_clock::now();
  const std::chrono::microseconds cpuStart = ProcessTime();
  for (auto _ : state) {
    frames.level().frame();
    if (!FrameWent(state, RecordMapFrame(render, frames.map())) || !FrameWent(state, render.ExecuteCommands())) break;
    device.Present();
    platform::SleepUntil(pacer.NextFrameAt(platform::ReadCounter()));
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
  const std::chrono::duration<double> cpu = ProcessTime() - cpuStart;
  state.counters["cores"] = cpu.count() / wall.count();
  state.counters["fps"] = static_cast<double>(state.iterations()) / wall.count();
}
BENCHMARK(BM_BusiestMapPacedCores)
    ->ArgName("kept")
    ->DenseRange(0, 1)
    ->Iterations(game_bench::kMeasuredFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// A crowd of the first level's first unit, all sent onto the road at once,
// frame by frame as the game makes them: what a frame's update, recording
// and replay cost grows with the units on the map.
void BM_CrowdFrame(benchmark::State& state) {
  game_bench::RunningGame* const game = game_bench::StartedGame(state);
  if (!game) return;
  LevelRun level(game->game());
  KpMap& map = level.map();
  if (!level.loadCampaignLevel(0, 0, 0) || map.waves->waves().empty() || map.waves->waves().front()->entries.empty()) {
    state.SkipWithError("the first level has no wave to copy");
    return;
  }
  KpWaveProto* wave = map.waves->waves().front();
  const KpWaveEntry& model = *wave->entries.front();
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    auto* entry = new KpWaveEntry(wave);
    entry->unitId = model.unitId;
    entry->y = model.y;
    entry->x = KpWaveEntry::kMadeAtRunTime;
    wave->entries.push_back(entry);
    map.spawnUnit(entry, map.findSpawnPoint());
  }
  render::RenderDX9& render = static_cast<render::RenderDX9&>(*game->game().GetRender());
  using Clock = std::chrono::steady_clock;
  Clock::duration update{}, record{}, replay{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    level.frame();
    const Clock::time_point updated = Clock::now();
    if (!FrameWent(state, RecordMapFrame(render, map))) break;
    const Clock::time_point recorded = Clock::now();
    if (!FrameWent(state, render.ExecuteCommands())) break;
    const Clock::time_point replayed = Clock::now();
    render.GetDevice()->Present();
    update += updated - start;
    record += recorded - updated;
    replay += replayed - recorded;
  }
  state.counters["update_us"] = PerFrame(update);
  state.counters["record_us"] = PerFrame(record);
  state.counters["replay_us"] = PerFrame(replay);
  state.counters["crowd"] = static_cast<double>(testing_support::Crowd(map));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CrowdFrame)
    ->ArgName("units")
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_BusiestMapDrawRecord(benchmark::State& state) {
  KpMap* map = BusiestMap(state);
  if (!map) return;
  render::Render& render = *game_bench::TheGame().game().GetRender();
  for (auto _ : state) {
    if (!FrameWent(state, RecordMapFrame(render, *map))) break;
    state.PauseTiming();
    if (!FrameWent(state, render.ExecuteCommands())) break;
    state.ResumeTiming();
  }
  Report(state, render, *map);
}
BENCHMARK(BM_BusiestMapDrawRecord)->Unit(benchmark::kMicrosecond);

void BM_BusiestMapDrawReplay(benchmark::State& state) {
  KpMap* map = BusiestMap(state);
  if (!map) return;
  render::Render& render = *game_bench::TheGame().game().GetRender();
  for (auto _ : state) {
    state.PauseTiming();
    if (!FrameWent(state, RecordMapFrame(render, *map))) break;
    state.ResumeTiming();
    if (!FrameWent(state, render.ExecuteCommands())) break;
  }
  Report(state, render, *map);
}
BENCHMARK(BM_BusiestMapDrawReplay)->Unit(benchmark::kMicrosecond);

}  // namespace
