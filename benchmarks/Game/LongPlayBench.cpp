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
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTutorial.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/HUDTabBar.h"
#include "Platform/Video.h"
#include "benchmarks/Game/PlayerHand.h"
#include "benchmarks/Game/RunningGame.h"
#include "tests/Support/BuildOrder.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/MenuHand.h"
#include "tests/Support/TabCentre.h"
#include "tests/Support/UnlockCards.h"

namespace {

using testing_support::CampaignBuildOrder;
using testing_support::LevelRun;

// Longer than any level lasts at double speed.
constexpr float kMaxRoundSeconds = 900.0f;
// A player's glance at the result of a level and at the levels before the
// next one, in which the menus read ahead what the next load needs.
constexpr float kResultSeconds = 2.0f;
constexpr float kMenuSeconds = 3.0f;
// Passes of the main loop a click may take to start a level.
constexpr int kMostLoadPasses = 60;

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

// The mode's tab of the levels on screen, clicked as a player picks it; a mode
// the levels show no tab for is left to the caller. False when the main loop
// stops.
bool ClickTheModeTab(game_bench::RunningGame& running, game_bench::MainLoop& loop, const CampaignBuildOrder& order) {
  const auto* select = dynamic_cast<const HUDLevelSelect*>(running.map().hud->topWindow());
  if (!select || !select->tabBar || order.mode < 0 || order.mode >= static_cast<int>(select->tabBar->tabs.size()))
    return true;
  const testing_support::DesignPoint tab =
      testing_support::TabCentre(*select->tabBar->tabs[static_cast<std::size_t>(order.mode)]);
  game_bench::PostClick(running.game(), tab.x, tab.y);
  return loop.Pass();
}

// The levels of the round's episode and mode on screen, as a player comes to
// them: the first round from the logos by a new player's way, the others
// from the level before, whose result the player leaves by its button to the
// levels. A round of another episode or mode takes its levels from there as
// the tabs would.
bool ShowTheLevels(game_bench::RunningGame& running, game_bench::MainLoop& loop, const CampaignBuildOrder& order,
                   bool first) {
  Game& game = running.game();
  KpMap& map = running.map();
  if (first) {
    if (!game_bench::WalkToTheFirstLevel(game, loop, map)) return false;
    // The new warden skips the lessons, as a player who knows the game does
    // with the pages' skip button: the build orders are a player's without
    // them.
    KpTutorial::instance()->skip();
  }
  float x = 0.0f;
  float y = 0.0f;
  if (!first) {
    if (!loop.Run(kResultSeconds) || !game_bench::ButtonCentre(map, u"menu", &x, &y)) return false;
    game_bench::PostClick(game, x, y);
    if (!game_bench::AwaitScreen(loop, map, kScreenLevelSelect)) return false;
  }
  if (map.episodeIndex == order.episode && map.difficultyMode != order.mode && !ClickTheModeTab(running, loop, order))
    return false;
  if (map.episodeIndex != order.episode || map.difficultyMode != order.mode) {
    map.hud->closeAllWindows();
    map.episodeIndex = order.episode;
    map.difficultyMode = order.mode;
    map.hud->openLevelSelect();
  }
  return loop.Run(kMenuSeconds);
}

// Whether the round's level is the next of the episode and mode of the level
// just won, which the result's "done" leads to through the Workshop.
bool FollowsTheLevelWon(const KpMap& map, const CampaignBuildOrder& order) {
  return map.screenState == kScreenLevelWon && map.difficultyMode == order.mode && map.episodeIndex == order.episode &&
         map.levelIndex + 1 == order.level;
}

// The way a new player goes on after a level won: the result's "done", a
// glance at the Workshop it opens, and its "return", which starts the next
// level.
bool GoOnThroughTheWorkshop(game_bench::RunningGame& running, game_bench::MainLoop& loop,
                            const CampaignBuildOrder& order) {
  Game& game = running.game();
  KpMap& map = running.map();
  float x = 0.0f;
  float y = 0.0f;
  if (!loop.Run(kResultSeconds) || !game_bench::ButtonCentre(map, u"done", &x, &y)) return false;
  game_bench::PostClick(game, x, y);
  if (!game_bench::AwaitScreen(loop, map, kScreenUpgradeShop) || !loop.Run(kMenuSeconds) ||
      !game_bench::ButtonCentre(map, u"return_ac", &x, &y))
    return false;
  game_bench::PostClick(game, x, y);
  for (int passes = 0; map.screenState == kScreenUpgradeShop && passes < kMostLoadPasses; ++passes)
    if (!loop.Pass()) return false;
  testing_support::ReadUnlockCards(map);
  return map.levelLoadError.empty() && map.levelIndex == order.level;
}

// The round's level from its plate, clicked as the desktop hands a click, when
// the campaign so far has opened it; else loaded as a test loads it.
bool StartTheLevel(game_bench::RunningGame& running, game_bench::MainLoop& loop, LevelRun& level,
                   const CampaignBuildOrder& order) {
  KpMap& map = running.map();
  const auto* select = dynamic_cast<const HUDLevelSelect*>(map.hud->topWindow());
  if (map.screenState == kScreenLevelSelect && select && static_cast<int>(select->plates.size()) > order.level &&
      map.profile->isLevelOpen(order.episode, order.level, order.mode)) {
    const HUDLevelPlate& plate = *select->plates[static_cast<std::size_t>(order.level)];
    game_bench::PostClick(running.game(), static_cast<float>(plate.left + plate.width / 2),
                          static_cast<float>(plate.top + plate.height / 2));
    for (int passes = 0; map.screenState == kScreenLevelSelect && passes < kMostLoadPasses; ++passes)
      if (!loop.Pass()) return false;
    testing_support::ReadUnlockCards(map);
    return map.screenState != kScreenLevelSelect && map.levelLoadError.empty() && map.levelIndex == order.level;
  }
  return level.loadCampaignLevel(order.mode, order.episode, order.level);
}

// One round is the next level of the campaign, in both modes in turn, as a
// player's evening goes: the game fills a display of 1366 x 768, the levels
// are reached as a player reaches them (the logos and a new player's way
// first; after a level won, its result's "done", the Workshop and its
// "return" to the next level of the episode; else the result's way to the
// levels and the level's plate), and each level is played from
// its start to its end by the build order it was designed with, each step
// given by a player's hand on the tower menu (the spot tapped, then the item
// once the menu has opened), at double speed, through the game's whole
// frame: input, world, screens and drawing, every frame drawn. Each
// repetition is a round; its row gives what the process holds after it and
// the frame time within it, so that a leak shows as a figure that grows from
// round to round; the peak of the last row is the evening's (14 rounds play
// every level once), for example:
// build/release/benchmarks/game_bench --benchmark_filter=LongPlay --benchmark_repetitions=14
// Unless SDL_VIDEODRIVER names another, SDL draws off screen, at a cost in
// memory no player pays; benchmarks/Game/long-play-benchmark.sh plays it on
// an X server of its own, with Mesa's shader cache empty as on a machine's
// first run and then again with the cache that run filled.
// The frames are not held to the display's refresh, which would only make
// the evening as long as a player's.
void BM_LongPlayRound(benchmark::State& state) {
  game_bench::RunningGame* const game = game_bench::StartedGame(state);
  if (!game) return;
  static std::size_t rounds = 0;
  const std::vector<CampaignBuildOrder>& orders = testing_support::CampaignBuildOrders();
  const bool first = rounds == 0;
  const CampaignBuildOrder& order = orders[rounds++ % orders.size()];
  // Every frame drawn, as a player's.
  game->game().SetFramesPerDraw(1);
  game_bench::MainLoop loop(game->game());
  LevelRun level(game->game());
  long frames = 0;
  double frameSeconds = 0.0;
  double slowestFrame = 0.0;
  bool ended = false;
  for (auto _ : state) {
    if (!first && FollowsTheLevelWon(game->map(), order)) {
      if (!GoOnThroughTheWorkshop(*game, loop, order)) {
        state.SkipWithError("the Workshop did not lead to the next level");
        return;
      }
    } else if (!ShowTheLevels(*game, loop, order, first) || !StartTheLevel(*game, loop, level, order)) {
      state.SkipWithError("the menus did not lead to the level");
      return;
    }
    level.map().gameSpeed = 2.0f;
    testing_support::MenuHand hand(level);
    testing_support::BuildOrderPlayer player(
        level, order.steps, [&hand](const testing_support::BuildStep& step) { return hand.take(step); });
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
  // The memory a player pays is the X driver's: the label says which one drew.
  state.SetLabel(std::string(order.name) + " on " + platform::VideoDriverName());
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
