#pragma once

#include <cstdint>
#include <memory>

#include "Core/Base/WString.h"
#include "Core/Layer/Layer.h"

namespace layer {
class ImageLayer;
class TextLayer;
}  // namespace layer
namespace render {
class Image;
}
class KpFrameEntry;

// A button made of layers: its normal image, its over image above it and a
// label, centred on the layer's position. It grows slightly while hovered;
// its owner feeds it the pointer and the time and places it.
class HUDLayerButton : public layer::Layer {
 public:
  // The images stay the frames'.
  HUDLayerButton(const KpFrameEntry& normal, const KpFrameEntry& over, const base::WString& label);
  ~HUDLayerButton() override;

  // Strictly inside the normal image, and only while the button shows.
  bool hitTest(std::int32_t x, std::int32_t y) const;
  void updateHover(std::int32_t x, std::int32_t y);
  // Grows to 1.1 in 0.1 s while hovered, shrinks back in 0.2 s.
  void animate(float dt);
  virtual void onClick(std::int32_t /*x*/, std::int32_t /*y*/) {}

  render::Image* normalImage = nullptr;
  render::Image* overImage = nullptr;
  std::unique_ptr<layer::ImageLayer> normalLayer;
  std::unique_ptr<layer::ImageLayer> overLayer;
  std::unique_ptr<layer::TextLayer> labelLayer;
  float scale = 1.0f;
  bool hover = false;
};
