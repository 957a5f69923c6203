#include "tests/Support/MapRecording.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderState.h"
#include "Game/Map/KpMap.h"

namespace testing_support {

void RecordMapFrame(render::Render& render, KpMap& map) {
  constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  render.BeginScene();
  {
    render::Graphics graphics(render);
    graphics.Clear(render::kClearColor, kBlack, 1.0f, 0);
    graphics.SetBlendMode(render::kBlendAlpha);
    map.draw(graphics);
  }
  render.EndScene();
}

}  // namespace testing_support
