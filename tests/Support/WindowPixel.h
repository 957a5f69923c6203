#pragma once

#include <cmath>
#include <utility>

#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"

namespace testing_support {

// The window pixel the game turns into the design point (x, y): the screen
// layout's, stretched as the window shows the frame when its size is not the
// one laid out (a display smaller than the monitor the test names).
inline std::pair<int, int> WindowPixelOf(framework::GameApplication& game, float x, float y) {
  const framework::ScreenLayout& layout = game.GetLayout();
  int width = 0;
  int height = 0;
  game.GetWindow()->GetNativeWindow().GetClientSize(&width, &height);
  const float windowX = x / layout.designScaleX - layout.designOffsetX;
  const float windowY = y / layout.designScaleY - layout.designOffsetY;
  return {static_cast<int>(std::lround(windowX * static_cast<float>(width) / layout.clientWidth)),
          static_cast<int>(std::lround(windowY * static_cast<float>(height) / layout.clientHeight))};
}

}  // namespace testing_support
