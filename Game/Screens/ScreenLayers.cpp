/*
 * Helpers for screens that draw through the layer tree. They find the running game window's layer
 * and fonts, and build text and image layers from a dialog's layout. A missing layout layer is
 * logged and gives an empty size or an imageless layer rather than a failure.
 */
#include "Game/Screens/ScreenLayers.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/DrawParam.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Game.h"

namespace {

bool LayoutHas(file::ImageContainer& layout, const base::WString& path) {
  if (FindPsdLayer(layout, path)) return true;
  QL_LOG(u"Layout '%s' has no layer '%s'; the screen goes on without it\n").AddArg(layout.GetPath()).AddArg(path);
  return false;
}

}  // namespace

layer::Layer* GameWindowLayer() {
  // Null when no game is running or it has no window; either case gives a null layer.
  GameWindow* window = Game::sInstance ? Game::sInstance->gameWindow() : nullptr;
  return window ? window->GetLayer() : nullptr;
}

void ShowOverScreens(layer::Layer& layer) {
  if (layer::Layer* windowLayer = GameWindowLayer()) windowLayer->AddChild(&layer);
}

resource::ResourceHandle<render::Font> TextLayerFont(GameFont which) {
  return resource::ResourceHandle<render::Font>(LoadedGameFont(which));
}

std::unique_ptr<layer::TextLayer> CentredTextLayer(GameFont font, const base::WString& text, float boxWidth) {
  auto textLayer =
      std::make_unique<layer::TextLayer>(TextLayerFont(font), text, boxWidth, 0.0f, render::kAlignCenter, true);
  textLayer->SetAnchor(render::kAnchorCenter, render::kAnchorMiddle);
  return textLayer;
}

LayerSize SizeOfPsdLayer(file::ImageContainer& layout, const base::WString& path) {
  // LayoutHas logs the miss, so a missing layer gives 0 by 0 and one log line.
  if (!LayoutHas(layout, path)) return {};
  const base::ImageInfo* info = FindPsdLayer(layout, path);
  return {static_cast<int>(info->rect.width), static_cast<int>(info->rect.height)};
}

std::unique_ptr<layer::ImageLayer> NewImageLayer(file::ImageContainer& layout, const base::WString& path) {
  auto imageLayer = std::make_unique<layer::ImageLayer>();
  // The layer is returned even without an image, so a caller may add it either way.
  if (LayoutHas(layout, path)) imageLayer->SetImage(LoadPsdLayerImage(layout, path), true);
  return imageLayer;
}
