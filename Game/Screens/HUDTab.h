#pragma once

#include <cstdint>
#include <memory>

#include "Core/Base/WString.h"

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class Layer;
class TextLayer;
}  // namespace layer

// One tab of a tab bar, drawn through the layer tree from the layout's
// "tabs/up_button_in" (idle) and "tabs/up_button_ac" (hovered or selected)
// with its localised label. Its root stands at the bottom centre of the
// tab, so the tab grows upwards from the bar's line.
class HUDTab {
 public:
  HUDTab(file::ImageContainer& layout, const base::WString& labelKey);
  ~HUDTab();
  HUDTab(const HUDTab&) = delete;
  HUDTab& operator=(const HUDTab&) = delete;

  // Selected: drawn lit, larger and in the bolder font.
  void setActive();
  void setInactive();
  // Enabled and strictly inside the tab at its place on the bar.
  bool hitTest(std::int32_t x, std::int32_t y) const;
  void hover(std::int32_t x, std::int32_t y);
  // A hovered tab grows and lights up; a selected one keeps its size.
  void update(float dt);

  // A disabled tab is still drawn but never hovered or hit.
  bool enabled = true;
  bool hovered = false;
  bool selected = false;
  float scale = 1.0f;
  // The lit image's size: the tab's hit box.
  std::int32_t width = 0;
  std::int32_t height = 0;

  std::unique_ptr<layer::Layer> root;
  std::unique_ptr<layer::Layer> inner;
  std::unique_ptr<layer::ImageLayer> idleImage;
  std::unique_ptr<layer::ImageLayer> activeImage;
  std::unique_ptr<layer::TextLayer> label;

 private:
  void showLit(bool lit);
};
