#pragma once

#include <memory>

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class TextLayer;
}  // namespace layer

// The layout's "plate/new" badge with the word for "new" centred on it, the
// word a child of the badge; the owner places and shows the badge.
struct NewBadge {
  NewBadge(std::unique_ptr<layer::ImageLayer> badgeLayer, std::unique_ptr<layer::TextLayer> wordLayer);
  NewBadge(NewBadge&&) noexcept;
  ~NewBadge();

  std::unique_ptr<layer::ImageLayer> badge;
  std::unique_ptr<layer::TextLayer> word;
};

NewBadge MakeNewBadge(file::ImageContainer& layout);
