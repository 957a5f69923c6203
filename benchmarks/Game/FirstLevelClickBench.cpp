#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "Core/App/Task.h"
#include "Core/Base/Log.h"
#include "Core/Base/LogOutput.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Framework/GameWindow.h"
#include "Game/Data/LevelResult.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDButtonListWindow.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/KpSplashScreens.h"
#include "benchmarks/Game/RunningGame.h"
#include "benchmarks/Game/ThreadTime.h"
#include "tests/Support/SyntheticEvents.h"
#include "tests/Support/WindowPixel.h"

namespace {

// The levels of the second episode, which no other benchmark plays: each
// repetition takes the next, so that every one is loaded for the first time
// in the process, as a player's first click on it loads it, after the first
// level of the process (1-1, below). Run the first clicks alone
// (--benchmark_filter=FirstClick) or first, before anything else has loaded
// a level.
constexpr int kEpisode = 1;
constexpr int kNormalMode = 1;
constexpr int kLevels = 5;
constexpr float kFrameTime = 1.0f / 60.0f;
// Passes of the main loop a click may take to leave the level select.
constexpr int kMostPasses = 10;

bool Pass(Game& game, float dt) { return static_cast<base::Task&>(game).Update(dt) == QL_OK; }

using Clock = std::chrono::steady_clock;

// When the log first says a text, such as the game's marks of what is on
// screen.
class LogMark : public base::LogOutput {
 public:
  explicit LogMark(std::u16string_view text) : text_(text) {}
  void Write(const base::WString& line) override {
    if (!at && line.find(text_) != base::WString::npos) at = Clock::now();
  }

  std::optional<Clock::time_point> at;

 private:
  std::u16string_view text_;
};

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Pressed at the design point in one pass of the loop; the release is
// posted, for the next pass to hand on.
bool PressAndPostRelease(Game& game, float x, float y) {
  const std::uint32_t window = game.GetWindow()->GetNativeWindow().GetId();
  const auto [windowX, windowY] = testing_support::WindowPixelOf(game, x, y);
  testing_support::PostMouseButton(window, windowX, windowY, true, true);
  const bool pressed = Pass(game, 0.0f);
  testing_support::PostMouseButton(window, windowX, windowY, true, false);
  return pressed;
}

// A player who clicks each screen as soon as they can: the time it takes to
// see a button and move the pointer onto it, about a quarter of a second to
// react and as much to aim.
constexpr float kAimSeconds = 0.5f;
// Passes of the loop a screen may take to come, the logos' included.
constexpr int kMostScreenPasses = 600;

// Passes frames until the map shows the screen; false when it does not come.
bool AwaitScreen(Game& game, const KpMap& map, int screenState, int* passes) {
  for (int waited = 0; map.screenState != screenState; ++waited, ++*passes)
    if (waited >= kMostScreenPasses || !Pass(game, kFrameTime)) return false;
  return true;
}

// The player's time to aim at a button of the screen on show.
bool Aim(Game& game, int* passes) {
  for (float aimed = 0.0f; aimed < kAimSeconds; aimed += kFrameTime, ++*passes)
    if (!Pass(game, kFrameTime)) return false;
  return true;
}

// The centre of the top screen's button of that name, a hover button of its
// list or a frame button; false when it has none.
bool ButtonCentre(const KpMap& map, const char16_t* name, float* x, float* y) {
  const HUDWindow* top = map.hud->topWindow();
  if (const auto* list = dynamic_cast<const HUDButtonListWindow*>(top)) {
    for (const auto& button : list->buttonList) {
      if (button->name != name || !button->normalFrame) continue;
      const KpFrameEntry& frame = *button->normalFrame;
      *x = frame.x + button->shiftX + frame.width / 2.0f;
      *y = frame.y + frame.height / 2.0f;
      return true;
    }
  }
  const KpButtonFrame* button = top ? top->findButton(name) : nullptr;
  if (!button) return false;
  *x = button->x + button->width / 2.0f;
  *y = button->y + button->height / 2.0f;
  return true;
}

// The screens of a new player's way to the first level after the logos, and
// the button each is left by: the main menu's Play, the name offered to a
// player who has none, the first episode.
struct WalkStep {
  int screenState;
  const char16_t* button;
};
constexpr WalkStep kWalk[] = {{kScreenMainMenu, u"play"}, {kScreenProfileCreate, u"ok"}, {kScreenEpisodes, u"play"}};

// The logos clicked away as each first shows, as the start benchmark clicks
// them; then each screen of the walk left by its button once the player has
// aimed at it; ends on the level select, aimed at the first level's plate.
// Its passes are counted: a pass is a frame of the player's.
const HUDLevelPlate* WalkToTheFirstLevel(Game& game, KpMap& map, int* passes) {
  for (int waited = 0; map.screenState == kScreenSplash; ++waited, ++*passes) {
    const auto* logos = dynamic_cast<const KpSplashScreens*>(map.hud->topWindow());
    if (waited >= kMostScreenPasses) return nullptr;
    if (logos && logos->showsLogo()) {
      if (!PressAndPostRelease(game, 512.0f, 384.0f)) return nullptr;
      ++*passes;
    }
    if (!Pass(game, kFrameTime)) return nullptr;
  }
  for (const auto& [screenState, button] : kWalk) {
    float x = 0.0f;
    float y = 0.0f;
    if (!AwaitScreen(game, map, screenState, passes) || !Aim(game, passes) || !ButtonCentre(map, button, &x, &y) ||
        !PressAndPostRelease(game, x, y))
      return nullptr;
    ++*passes;
  }
  if (!AwaitScreen(game, map, kScreenLevelSelect, passes) || !Aim(game, passes)) return nullptr;
  const auto* select = dynamic_cast<const HUDLevelSelect*>(map.hud->topWindow());
  return select && !select->plates.empty() ? select->plates.front().get() : nullptr;
}

// Whether the menus have read ahead all a level's load needs of them: the
// shared sprites' atlas and the loading picture.
bool ReadAhead(Game& game, const KpMap& map) {
  std::unique_ptr<render::Image> loading;
  return map.brushImage && !map.brushImage->GetTexture()->WaitsForPixels() &&
         game.GetRender()->CreateImageFilledWhenDrawn(u"kp/data/loading", &loading) == QL_OK &&
         !loading->GetTexture()->WaitsForPixels();
}

// The first level a process loads, reached as a quick new player reaches it
// from the start: from the release of the click on its plate to
// the end of the pass that shows its first frame, with loading_ms the time
// to the loading picture, the screen that answers the click, and read_ahead 1
// when the menus had read all they read ahead by the click. menus_s is the
// player's time in the logos and menus before it (frames of 1/60 s), and
// menus_ms the main thread's processor time over them. A process loads its
// first level once: run it alone or first (--benchmark_filter=FirstClick),
// in as many processes as figures are wanted.
void BM_FirstClickOnTheFirstLevelOfAProcess(benchmark::State& state) {
  game_bench::RunningGame* running = game_bench::StartedGame(state);
  if (!running) return;
  Game& game = running->game();
  KpMap& map = running->map();
  if (!map.levelPath.empty() || map.screenState != kScreenSplash)
    return state.SkipWithError("the process has left its logos: run FirstClick alone");
  auto* loadingShown = new LogMark(u"The loading picture is on screen");
  base::MainLog::Instance()->AddOutput(loadingShown);
  for (auto _ : state) {
    state.PauseTiming();
    const std::chrono::nanoseconds menusStart = game_bench::ThreadTime();
    int passes = 0;
    const HUDLevelPlate* plate = WalkToTheFirstLevel(game, map, &passes);
    state.counters["menus_ms"] =
        std::chrono::duration<double, std::milli>(game_bench::ThreadTime() - menusStart).count();
    state.counters["menus_s"] = static_cast<double>(passes) * kFrameTime;
    state.counters["read_ahead"] = ReadAhead(game, map) ? 1 : 0;
    if (!plate || !PressAndPostRelease(game, static_cast<float>(plate->left + plate->width / 2),
                                       static_cast<float>(plate->top + plate->height / 2))) {
      state.ResumeTiming();
      state.SkipWithError("the walk from the logos did not reach the first level's plate");
      break;
    }
    const Clock::time_point released = Clock::now();
    state.ResumeTiming();
    int levelPasses = 0;
    while (map.screenState == kScreenLevelSelect && levelPasses < kMostPasses && Pass(game, kFrameTime)) ++levelPasses;
    if (map.screenState == kScreenLevelSelect || !map.levelLoadError.empty()) {
      state.SkipWithError("the click did not start the level");
      break;
    }
    if (loadingShown->at) state.counters["loading_ms"] = MillisecondsBetween(released, *loadingShown->at);
  }
}
BENCHMARK(BM_FirstClickOnTheFirstLevelOfAProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
