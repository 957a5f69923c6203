#pragma once

#include <memory>

#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Game/Game.h"

namespace testing_support {

// Whether the game holds its loading picture with its pixels. It is found
// through the textures' cache: made here first, it waits for pixels nobody
// fills and goes again at the return.
inline bool LoadingPictureFilled(Game& game) {
  std::unique_ptr<render::Image> picture;
  return game.GetRender()->CreateImageFilledWhenDrawn(u"kp/data/loading", &picture) == QL_OK &&
         !picture->GetTexture()->WaitsForPixels();
}

}  // namespace testing_support
