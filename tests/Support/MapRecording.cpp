/*
 * Begins a scene, clears it to opaque black, sets alpha blending and has the map draw into it,
 * then ends the scene.
 */
#include "tests/Support/MapRecording.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderState.h"
#include "Game/Map/KpMap.h"

namespace testing_support {

QLResultEnum RecordMapFrame(render::Render& render, KpMap& map) {
  constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (const QLResultEnum begun = render.BeginScene()) return begun;
  QLResultEnum result = QL_OK;
  {
    render::Graphics graphics(render);
    result = graphics.Clear(render::kClearColor, kBlack, 1.0f, 0);
    if (result == QL_OK) result = graphics.SetBlendMode(render::kBlendAlpha);
    if (result == QL_OK) map.draw(graphics);
  }
  // Ended even after a failed step so a begun scene is never left open; a failure before it
  // outranks the end's result.
  const QLResultEnum ended = render.EndScene();
  return result ? result : ended;
}

}  // namespace testing_support
