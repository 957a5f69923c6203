/*
 * Reads what the game window shows into a pixel array. CaptureGameWindow forces one zero-time
 * frame to be drawn and then calls ReadGameWindow. ReadGameWindow sizes the picture from the
 * screen layout and reads the device's pixels. indexOf maps a design point back into that array.
 */
#include "tests/Support/WindowPicture.h"

#include "Core/Render/DX9/RenderDX9.h"
#include "Framework/GameApplication.h"
#include "Game/Game.h"
#include "Platform/GraphicsDevice.h"

namespace testing_support {

std::size_t WindowPicture::indexOf(float designX, float designY) const {
  const framework::ScreenLayout& layout = framework::GameApplication::Instance()->GetLayout();
  // Undoes the layout's design transform, window = design / scale - offset: with scale 0.75 and
  // offset 0, design x 300 is pixel 400.
  const auto px = static_cast<int>(designX / layout.designScaleX - layout.designOffsetX);
  const auto py = static_cast<int>(designY / layout.designScaleY - layout.designOffsetY);
  // Pixels are stored row by row, so the index is row times width plus column.
  return static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px);
}

WindowPicture CaptureGameWindow(Game& game) {
  WindowPicture picture;
  // The picture is of this very frame, whatever frames the run skips drawing.
  const int framesPerDraw = game.GetFramesPerDraw();
  // Drawing on every frame makes this Tick(0) actually render, and the run's own setting is
  // restored whatever the tick returned.
  game.SetFramesPerDraw(1);
  const QLResultEnum drawn = game.Tick(0.0f);
  game.SetFramesPerDraw(framesPerDraw);
  // A failed tick gives an empty picture, 0 x 0.
  if (drawn != QL_OK) return picture;
  return ReadGameWindow(game);
}

WindowPicture ReadGameWindow(Game& game) {
  WindowPicture picture;
  const framework::ScreenLayout& layout = game.GetLayout();
  // The visible area is turned from design units into whole window pixels, rounded: 1024 wide at
  // scale 0.8 gives 1280.
  picture.width = static_cast<int>(layout.visibleArea[2] / layout.designScaleX + 0.5f);
  picture.height = static_cast<int>(layout.visibleArea[3] / layout.designScaleY + 0.5f);
  // The game must render through RenderDX9, whose device is read back here.
  auto& renderer = static_cast<render::RenderDX9&>(*game.GetRender());
  picture.pixels = renderer.GetDevice()->ReadPixels({0, 0, picture.width, picture.height});
  return picture;
}

}  // namespace testing_support
