/*
 * Starts the real game once per benchmark process in temporary user and data folders. The
 * constructor sets the environment for offscreen video, dummy audio and software GL, writes a full
 * profile, links the built data under a private root, fixes the monitor list, and then starts the
 * platform and initialises the game; the destructor undoes this in reverse. TheGame holds that
 * single instance, and StartedGame skips the benchmarks it cannot serve.
 */
#include "benchmarks/Game/RunningGame.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/ImageContainer.h"
#include "Game/Game.h"
#include "Platform/Monitors.h"
#include "Platform/Session.h"
#include "tests/Support/FullProfile.h"

app::Application* app::CreateApplication() { return new Game; }

namespace game_bench {

namespace {

namespace fs = std::filesystem;

// A display without a task bar, as the X server has none.
constexpr platform::MonitorBounds kDisplay = {0, 0, 1366, 768, 0, 0, 1366, 768, true};

// Mirrors the built data through links, except kp/levels_normal/level_01_05.xml, which is copied
// under its own name and as level_01_06.xml, so those two are files of the root that can change
// without touching the built data.
void LinkDataRoot(const fs::path& built, const fs::path& root) {
  for (const auto& entry : fs::directory_iterator(built))
    if (entry.path().filename() != "kp") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  fs::create_directory(root / "kp");
  for (const auto& entry : fs::directory_iterator(built / "kp")) {
    if (entry.path().filename() == "levels_normal") continue;
    if (entry.is_directory())
      fs::create_directory_symlink(entry.path(), root / "kp" / entry.path().filename());
    else
      fs::create_symlink(entry.path(), root / "kp" / entry.path().filename());
  }
  const fs::path levels = root / "kp/levels_normal";
  fs::create_directory(levels);
  for (const auto& entry : fs::directory_iterator(built / "kp/levels_normal"))
    if (entry.path().filename() != "level_01_05.xml")
      fs::create_symlink(entry.path(), levels / entry.path().filename());
  const fs::path copied = built / "kp/levels_normal/level_01_05.xml";
  fs::copy_file(copied, levels / "level_01_05.xml");
  fs::copy_file(copied, levels / "level_01_06.xml");
}

}  // namespace

RunningGame::RunningGame(Frames frames) : frames_(frames) {
  // Overwrites XDG_DATA_HOME, while the driver settings keep any value already in the environment.
  setenv("XDG_DATA_HOME", userFolder_.Path().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  if (frames == Frames::kPaced) {
    unsetenv("LF_UNPACED_FRAMES");
  } else {
    setenv("LF_UNPACED_FRAMES", "1", 0);
  }
  userFolder_.WriteFile(testing_support::kProfilePath, testing_support::FullProfile());
  LinkDataRoot(LF_GAME_DATA_ROOT, dataRoot_.Path());
  platform::OverrideMonitors(std::vector<platform::MonitorBounds>{kDisplay});
  platform::Startup();
  game_ = static_cast<Game*>(app::Application::Instance());
  game_->SetArguments({u"--data_path", base::ToWide(dataRoot_.Path().string(), base::kEncodingUtf8)});
  // Short-circuits: Init is not called when PlatformInit fails, and a game without a map counts as
  // not started.
  ok_ = game_->PlatformInit() == QL_OK && game_->Init() == QL_OK && game_->getMap();
  // The player's first main menu takes the layout the start decoded and lets
  // it go once made; the levels here are opened without a menu.
  if (ok_) game_->takeMainMenuLayout().reset();
}

RunningGame::~RunningGame() {
  SingletonRegistry::Shutdown();
  platform::Shutdown();
  platform::OverrideMonitors(std::nullopt);
  unsetenv("XDG_DATA_HOME");
}

KpMap& RunningGame::map() const { return *game_->getMap(); }

RunningGame& TheGame(Frames frames) {
  // Built by the first call only; later calls get it whatever frames they ask for, and it is
  // destroyed at process exit.
  static RunningGame game(frames);
  return game;
}

RunningGame* StartedGame(benchmark::State& state, Frames frames) {
  RunningGame& game = TheGame(frames);
  if (!game.ok()) {
    state.SkipWithError("the game does not start");
  } else if (game.frames() != frames) {
    state.SkipWithError("the game of this process paces its frames otherwise: run the benchmark alone");
  } else {
    return &game;
  }
  return nullptr;
}

}  // namespace game_bench
