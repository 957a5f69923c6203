// The floor of the game's start: a process that opens the engine's window
// and renderer, puts one black frame on screen and ends. Its time from the
// process start to the frame is what any start costs before the game loads
// anything of its own.

#include <cstdio>

#include "benchmarks/Core/Render/BenchmarkScreen.h"

int main() {
  render_bench::BenchmarkScreen screen;
  if (!screen.Start()) return 1;
  constexpr float kBlack[4] = {0, 0, 0, 1};
  render::Render& render = screen.GetRender();
  if (render.BeginScene() != QL_OK || render.Clear(render::kClearColor, kBlack, 1.0f, 0) != QL_OK ||
      render.EndScene() != QL_OK || render.Present() != QL_OK || render.ExecuteCommands() != QL_OK)
    return 1;
  std::puts("The first frame is on screen");
  std::fflush(stdout);
  return 0;
}
