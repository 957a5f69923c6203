/*
 * Brings the platform and a window up on construction, makes the renderer only in Start, and tears
 * down in the reverse order.
 */
#include "benchmarks/Core/Render/BenchmarkScreen.h"

#include <cstdlib>

#include "Core/Base/SingletonRegistry.h"
#include "Platform/Session.h"
#include "tests/Support/SolidImage.h"

namespace render_bench {

BenchmarkScreen::BenchmarkScreen() {
  // Frames are measured as fast as they can be drawn, not at the display's rate.
  setenv("LF_UNPACED_FRAMES", "1", 0);
  platform::Startup();
  created_ = window_.Create({0, 0}, {kScreenWidth, kScreenHeight}, {kScreenWidth, kScreenHeight}, true,
                            u"render benchmark") == QL_OK;
}

BenchmarkScreen::~BenchmarkScreen() {
  // The renderer is released before the singletons and the platform it was made on are shut down.
  render_.reset();
  SingletonRegistry::Shutdown();
  platform::Shutdown();
}

bool BenchmarkScreen::Start() {
  // Without a window Start fails and render_ stays empty, so GetRender must not be called.
  if (!created_) return false;
  render::RenderInitParam param;
  param.width = kScreenWidth;
  param.height = kScreenHeight;
  render_ = std::make_unique<render::RenderDX9>();
  return render_->Init(&window_, param) == QL_OK;
}

std::unique_ptr<render::Image> BenchmarkScreen::MakeImage(int width, int height, std::uint32_t argb) {
  return testing_support::MakeSolidImage(*render_, width, height, argb);
}

}  // namespace render_bench
