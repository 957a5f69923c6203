#pragma once

#include <cstdint>
#include <memory>

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class Layer;
}  // namespace layer

// The vertical scroll bar of a list: the layout's "scroll/bar" and the
// slider "scroll/slider_in" that the player drags along it, hung into the
// game window's layer. The slider runs from the bar's top to its bottom and
// gives a position from 0 (top) to 1 (bottom). The owner passes it the
// pointer, reads the position and sets it before calling place.
class HUDScrollBar {
 public:
  explicit HUDScrollBar(file::ImageContainer& layout);
  ~HUDScrollBar();
  HUDScrollBar(const HUDScrollBar&) = delete;
  HUDScrollBar& operator=(const HUDScrollBar&) = delete;

  // A press strictly inside the slider takes hold of it.
  void press(std::int32_t x, std::int32_t y);
  // While held, the slider's middle follows the pointer's height along the
  // bar, whatever its x.
  void move(std::int32_t x, std::int32_t y);
  void release();
  // Back to the top.
  void reset();
  // The slider where the position says, the position kept within 0 to 1.
  void place();
  float sliderTop() const;
  // How far the slider's top travels; 0 when the slider is not shorter than
  // the bar, which then never scrolls.
  float travel() const { return travel_; }

  bool pressed = false;
  float position = 0.0f;
  std::unique_ptr<layer::Layer> root;
  std::unique_ptr<layer::ImageLayer> bar;
  std::unique_ptr<layer::ImageLayer> slider;

 private:
  void moveSlider(float top);

  float top_ = 0.0f;
  float travel_ = 0.0f;
  float sliderX_ = 0.0f;
  float sliderWidth_ = 0.0f;
  float sliderHeight_ = 0.0f;
};
