#pragma once

#include <memory>

#include "Core/Base/WString.h"

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class TextLayer;
}  // namespace layer
namespace render {
class Font;
}

// The layout's "plate/new" badge with the word for "new" centred on it and
// zoomed to fit it, the word a child of the badge; the owner places and
// shows the badge.
struct NewBadge {
  NewBadge(std::unique_ptr<layer::ImageLayer> badgeLayer, std::unique_ptr<layer::TextLayer> wordLayer);
  NewBadge(NewBadge&&) noexcept;
  ~NewBadge();

  std::unique_ptr<layer::ImageLayer> badge;
  std::unique_ptr<layer::TextLayer> word;
};

NewBadge MakeNewBadge(file::ImageContainer& layout);

// The zoom at which the word stands on a badge that wide: never larger than
// the font's own, and within four fifths of the badge, clear of its round
// ends and its rim; 1 without a font to measure.
float NewWordZoom(render::Font* font, const base::WString& word, float badgeWidth);
