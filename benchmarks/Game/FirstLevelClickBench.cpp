#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <thread>

#include "Core/Base/Log.h"
#include "Core/Base/LogOutput.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Framework/GameWindow.h"
#include "Game/Data/LevelResult.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "benchmarks/Game/PlayerHand.h"
#include "benchmarks/Game/RunningGame.h"
#include "benchmarks/Game/ThreadTime.h"
#include "tests/Support/SyntheticEvents.h"
#include "tests/Support/WindowPixel.h"

namespace {

using game_bench::MainLoop;

// The levels of the second episode, which no other benchmark plays: each
// repetition takes the next, so that every one is loaded for the first time
// in the process, as a player's first click on it loads it, after the first
// level of the process (1-1, below). Run the first clicks alone
// (--benchmark_filter=FirstClick): their game shows its frames at the
// display's refresh, as a player's does, which no other benchmark's game
// does.
constexpr int kEpisode = 1;
constexpr int kNormalMode = 1;
constexpr int kLevels = 5;
// Passes of the main loop a click may take to show the level.
constexpr int kMostPasses = 60;

using Clock = std::chrono::steady_clock;

// When the log last said a text, such as the game's marks of what is on
// screen, which it says once the frame is presented.
class LogMark : public base::LogOutput {
 public:
  explicit LogMark(std::u16string_view text) : text_(text) {}
  void Write(const base::WString& line) override {
    if (line.find(text_) != base::WString::npos) at = Clock::now();
  }

  std::optional<Clock::time_point> at;

 private:
  std::u16string_view text_;
};

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// A player's click at a window pixel, as the desktop gives it: the pointer's
// move onto it, the press and the release, posted at once at a moment of the
// frame drawn or waited out then, as a click falls anywhere in a frame. Its
// time is the moment it was posted.
class Click {
 public:
  Click(std::uint32_t window, std::pair<int, int> pixel) {
    std::uniform_int_distribution<long> offset(0, std::chrono::microseconds(16'667).count());
    const Clock::time_point at = Clock::now() + std::chrono::microseconds(offset(Moments()));
    poster_ = std::thread([this, window, pixel, at] {
      std::this_thread::sleep_until(at);
      const auto [x, y] = pixel;
      time_ = Clock::now();
      testing_support::PostMouseMove(window, x, y);
      testing_support::PostMouseButton(window, x, y, true, true);
      testing_support::PostMouseButton(window, x, y, true, false);
    });
  }
  ~Click() {
    if (poster_.joinable()) poster_.join();
  }
  Click(const Click&) = delete;
  Click& operator=(const Click&) = delete;

  // Once the click is posted.
  Clock::time_point Time() {
    if (poster_.joinable()) poster_.join();
    return time_;
  }

 private:
  static std::mt19937& Moments() {
    static std::mt19937 moments{std::random_device{}()};
    return moments;
  }

  Clock::time_point time_;
  std::thread poster_;
};

// The marks that end a click's wait: the loading picture, which answers it,
// and the level's first frame. The log owns them.
struct ClickMarks {
  LogMark* loading;
  LogMark* level;
};

ClickMarks& Marks() {
  static ClickMarks marks = [] {
    ClickMarks made{new LogMark(u"The loading picture is on screen"),
                    new LogMark(u"The level's first frame is on screen")};
    base::MainLog::Instance()->AddOutput(made.loading);
    base::MainLog::Instance()->AddOutput(made.level);
    return made;
  }();
  return marks;
}

// Clicks the design point as a player does and passes frames until the
// level's first frame is presented: its time from the click is the
// iteration's, and loading_ms the loading picture's. False, with the
// benchmark skipped, when the click does not show a level.
bool TimeTheClick(benchmark::State& state, Game& game, MainLoop& loop, float x, float y) {
  const KpMap& map = *game.getMap();
  const ClickMarks& marks = Marks();
  marks.loading->at.reset();
  marks.level->at.reset();
  Click click(game.GetWindow()->GetNativeWindow().GetId(), testing_support::WindowPixelOf(game, x, y));
  for (int passes = 0; !marks.level->at && passes < kMostPasses; ++passes)
    if (!loop.Pass()) break;
  const Clock::time_point clicked = click.Time();
  if (!marks.level->at || !marks.loading->at || !map.levelLoadError.empty()) {
    state.SkipWithError("the click did not show the level");
    return false;
  }
  state.SetIterationTime(MillisecondsBetween(clicked, *marks.level->at) / 1000.0);
  state.counters["loading_ms"] = MillisecondsBetween(clicked, *marks.loading->at);
  return true;
}

// Whether the menus have read ahead all a level's load needs of them: the
// shared sprites' atlas and the loading picture.
bool ReadAhead(Game& game, const KpMap& map) {
  std::unique_ptr<render::Image> loading;
  return map.brushImage && !map.brushImage->WaitsForPixels() &&
         game.GetRender()->CreateImageFilledWhenDrawn(u"kp/data/loading", &loading) == QL_OK &&
         !loading->WaitsForPixels();
}

float PlateCentreX(const HUDLevelPlate& plate) { return static_cast<float>(plate.left + plate.width / 2); }
float PlateCentreY(const HUDLevelPlate& plate) { return static_cast<float>(plate.top + plate.height / 2); }

// The first level a process loads, reached as a quick new player reaches it
// from the start, its frames at the display's refresh: from the click on its
// plate, at a moment of a frame, to its first frame on screen, with
// loading_ms the time to the loading picture, the screen that answers the
// click, and read_ahead 1 when the menus had read all they read ahead by the
// click. menus_s is the player's time in the logos and menus before it, and
// menus_ms the main thread's processor time over them. A process loads its
// first level once: run it alone (--benchmark_filter=FirstClick), in as many
// processes as figures are wanted.
void BM_FirstClickOnTheFirstLevelOfAProcess(benchmark::State& state) {
  game_bench::RunningGame* running = game_bench::StartedGame(state, game_bench::Frames::kPaced);
  if (!running) return;
  Game& game = running->game();
  KpMap& map = running->map();
  if (!map.levelPath.empty() || map.screenState != kScreenSplash)
    return state.SkipWithError("the process has left its logos: run FirstClick alone");
  MainLoop loop(game);
  for (auto _ : state) {
    const Clock::time_point menusStart = Clock::now();
    const std::chrono::nanoseconds menusThreadStart = game_bench::ThreadTime();
    const HUDLevelPlate* plate = game_bench::WalkToTheFirstLevel(game, loop, map);
    state.counters["menus_ms"] =
        std::chrono::duration<double, std::milli>(game_bench::ThreadTime() - menusThreadStart).count();
    state.counters["menus_s"] = MillisecondsBetween(menusStart, Clock::now()) / 1000.0;
    state.counters["read_ahead"] = ReadAhead(game, map) ? 1 : 0;
    if (!plate) {
      state.SkipWithError("the walk from the logos did not reach the first level's plate");
      break;
    }
    if (!TimeTheClick(state, game, loop, PlateCentreX(*plate), PlateCentreY(*plate))) break;
  }
}
BENCHMARK(BM_FirstClickOnTheFirstLevelOfAProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The menus a player sees before the click, in seconds: a second each for
// the main menu, the episodes and the level select, quicker than a player
// reads and clicks through them. Their frames, here all of the level select,
// do what the game does in the time its menus leave idle.
constexpr float kMenuSeconds = 3.0f;

// The level select of the episode, with every level before this one won so
// that its plate is open, shown for the menus' time.
const HUDLevelPlate* ShowLevelSelect(MainLoop& loop, KpMap& map, int level) {
  for (int won = 0; won < level; ++won)
    map.profile->storeLevelResult(kEpisode, won, kNormalMode, LevelResult{.stars = 3});
  map.hud->closeAllWindows();
  map.difficultyMode = kNormalMode;
  map.episodeIndex = kEpisode;
  map.hud->openLevelSelect();
  if (!loop.Run(kMenuSeconds)) return nullptr;
  const auto* select = dynamic_cast<const HUDLevelSelect*>(map.hud->topWindow());
  if (map.screenState != kScreenLevelSelect || !select || static_cast<int>(select->plates.size()) <= level)
    return nullptr;
  return select->plates[static_cast<std::size_t>(level)].get();
}

// From the click on the level's plate, at a moment of a frame, to the level's
// first frame on screen, the frames at the display's refresh: the click is
// handed to the game as the desktop hands it, the level loads and its frame is
// presented; loading_ms is the time to the loading picture. What the menus'
// frames did ahead is not in the time: the counter menus_ms is the main
// thread's processor time over them, so that the click's time and the work
// moved before it can be read together.
void BM_FirstClickOnALevel(benchmark::State& state) {
  game_bench::RunningGame* running = game_bench::StartedGame(state, game_bench::Frames::kPaced);
  if (!running) return;
  static int nextLevel = 0;
  if (nextLevel >= kLevels) return state.SkipWithError("every level of the episode was loaded before");
  const int level = nextLevel++;
  Game& game = running->game();
  KpMap& map = running->map();
  MainLoop loop(game);
  for (auto _ : state) {
    const std::chrono::nanoseconds menusStart = game_bench::ThreadTime();
    const HUDLevelPlate* plate = ShowLevelSelect(loop, map, level);
    state.counters["menus_ms"] =
        std::chrono::duration<double, std::milli>(game_bench::ThreadTime() - menusStart).count();
    if (!plate) {
      state.SkipWithError("the level select shows no open plate for the level");
      break;
    }
    if (!TimeTheClick(state, game, loop, PlateCentreX(*plate), PlateCentreY(*plate))) break;
  }
  state.counters["level"] = level + 1;
}
BENCHMARK(BM_FirstClickOnALevel)
    ->Iterations(1)
    ->Repetitions(kLevels)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
