#pragma once

#include <memory>

#include "Core/Base/WString.h"
#include "Game/GameWindow.h"

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class Layer;
class TextLayer;
}  // namespace layer

// Pieces of the screens that are drawn through the layer tree rather than
// by their screens' draw calls.

// The game window's layer, drawn after the map and its screens; null without
// a running game window.
layer::Layer* GameWindowLayer();

// Hangs the layer into the game window's layer; nothing without a window.
void ShowOverScreens(layer::Layer& layer);

// The font of the running game window for a text layer. The handle does not
// count: the window keeps its fonts longer than any screen lives.
resource::ResourceHandle<render::Font> TextLayerFont(GameFont which);

// A text in one of the game's fonts, centred on a line of that width and
// anchored at its middle, so that its position is its centre.
std::unique_ptr<layer::TextLayer> CentredTextLayer(GameFont font, const base::WString& text, float boxWidth);

// The size of a layer of the layout; a layer the layout lacks is logged and
// has no size.
struct LayerSize {
  int width = 0;
  int height = 0;
};
LayerSize SizeOfPsdLayer(file::ImageContainer& layout, const base::WString& path);

// A layer at the origin showing a new image of the layout's layer, which it
// owns. A layer the layout lacks is logged and leaves it without image.
std::unique_ptr<layer::ImageLayer> NewImageLayer(file::ImageContainer& layout, const base::WString& path);
