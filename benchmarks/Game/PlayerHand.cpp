/*
 * Drives the game as a player would: MainLoop steps the game task with the real time since its
 * previous pass, AwaitScreen and Run spend passes until a screen shows or a time has gone by, and
 * PostClick posts a pointer move, a press and a release at the window pixel of a design point.
 * ButtonCentre finds where to click on the top HUD window, and WalkToTheFirstLevel chains these
 * from the logos to the level select. A posted click reaches the game only in a later pass.
 */
#include "benchmarks/Game/PlayerHand.h"

#include <cstdint>

#include "Core/App/Task.h"
#include "Framework/GameWindow.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Game.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDButtonListWindow.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/KpSplashScreens.h"
#include "tests/Support/SyntheticEvents.h"
#include "tests/Support/WindowPixel.h"

namespace game_bench {

namespace {

using Clock = std::chrono::steady_clock;

// Passes of the loop a screen may take to come, the logos' included.
constexpr int kMostScreenPasses = 600;

// The screens of a new player's way to the first level after the logos, and
// the button each is left by: the main menu's Play, the name offered to a
// player who has none, the first episode.
struct WalkStep {
  int screenState;
  const char16_t* button;
};
constexpr WalkStep kWalk[] = {{kScreenMainMenu, u"play"}, {kScreenProfileCreate, u"ok"}, {kScreenEpisodes, u"play"}};

}  // namespace

MainLoop::MainLoop(Game& game) : game_(game), last_(Clock::now()) {}

bool MainLoop::Pass() {
  const Clock::time_point now = Clock::now();
  // The first pass measures from construction, so a loop made long before its first pass hands the
  // game one large step.
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return static_cast<base::Task&>(game_).Update(dt) == QL_OK;
}

bool MainLoop::Run(float seconds) {
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(seconds));
  // Passes until the wall clock reaches the end and stops at the first failing pass; a zero or
  // negative time makes no pass and returns true.
  while (Clock::now() < end)
    if (!Pass()) return false;
  return true;
}

bool AwaitScreen(MainLoop& loop, const KpMap& map, int screenState) {
  // The screen is checked before each pass, so one already shown returns true with no pass; after
  // 600 passes without it the result is false.
  for (int waited = 0; map.screenState != screenState; ++waited)
    if (waited >= kMostScreenPasses || !loop.Pass()) return false;
  return true;
}

void PostClick(Game& game, float x, float y) {
  const std::uint32_t window = game.GetWindow()->GetNativeWindow().GetId();
  const auto [windowX, windowY] = testing_support::WindowPixelOf(game, x, y);
  testing_support::PostMouseMove(window, windowX, windowY);
  testing_support::PostMouseButton(window, windowX, windowY, true, true);
  testing_support::PostMouseButton(window, windowX, windowY, true, false);
}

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

const HUDLevelPlate* WalkToTheFirstLevel(Game& game, MainLoop& loop, KpMap& map) {
  for (int waited = 0; map.screenState == kScreenSplash; ++waited) {
    const auto* logos = dynamic_cast<const KpSplashScreens*>(map.hud->topWindow());
    if (waited >= kMostScreenPasses) return nullptr;
    // Clicks only while a logo shows, once per pass, until the splash state ends.
    if (logos && logos->showsLogo()) PostClick(game, 512.0f, 384.0f);
    if (!loop.Pass()) return nullptr;
  }
  for (const auto& [screenState, button] : kWalk) {
    float x = 0.0f;
    float y = 0.0f;
    if (!AwaitScreen(loop, map, screenState) || !loop.Run(kAimSeconds) || !ButtonCentre(map, button, &x, &y))
      return nullptr;
    PostClick(game, x, y);
  }
  if (!AwaitScreen(loop, map, kScreenLevelSelect) || !loop.Run(kAimSeconds)) return nullptr;
  const auto* select = dynamic_cast<const HUDLevelSelect*>(map.hud->topWindow());
  return select && !select->plates.empty() ? select->plates.front().get() : nullptr;
}

}  // namespace game_bench
