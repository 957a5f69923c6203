/*
 * Builds a list's scroll bar from the layout's layers and moves its slider on the owner's pointer
 * calls. The constructor places the bar and takes the slider's x, size and travel from the layers,
 * then puts the slider at the bar's top and shows the root over the screens. press takes hold,
 * move drags and writes the position, release lets go, and reset and place set the slider from the
 * position.
 */
#include "Game/Screens/HUDScrollBar.h"

#include <algorithm>

#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Screens/ScreenLayers.h"

namespace {

constexpr const char16_t* kBar = u"scroll/bar";
constexpr const char16_t* kSlider = u"scroll/slider_in";

}  // namespace

HUDScrollBar::HUDScrollBar(file::ImageContainer& layout)
    : root(std::make_unique<layer::Layer>()), bar(NewImageLayer(layout, kBar)), slider(NewImageLayer(layout, kSlider)) {
  // A missing layer leaves its values at zero; unless both are found, travel stays 0.
  const base::ImageInfo* barLayer = FindPsdLayer(layout, kBar);
  const base::ImageInfo* sliderLayer = FindPsdLayer(layout, kSlider);
  if (barLayer) {
    bar->SetPosition(barLayer->rect.x, barLayer->rect.y, 0.0f);
    top_ = barLayer->rect.y;
  }
  if (sliderLayer) {
    sliderX_ = sliderLayer->rect.x;
    sliderWidth_ = sliderLayer->rect.width;
    sliderHeight_ = sliderLayer->rect.height;
  }
  // A bar 300 high with a slider 40 high gives a travel of 260.
  if (barLayer && sliderLayer) travel_ = std::max(barLayer->rect.height - sliderHeight_, 0.0f);
  if (travel_ <= 0.0f)
    QL_LOG(u"Scroll bar of '%s': the slider is not shorter than the bar; the list does not scroll\n")
        .AddArg(layout.GetPath());
  root->AddChild(bar.get());
  root->AddChild(slider.get());
  moveSlider(top_);
  ShowOverScreens(*root);
}

HUDScrollBar::~HUDScrollBar() = default;

float HUDScrollBar::sliderTop() const { return slider->GetPosition().y; }

void HUDScrollBar::moveSlider(float top) { slider->SetPosition(sliderX_, top, 0.0f); }

void HUDScrollBar::press(std::int32_t x, std::int32_t y) {
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  const float top = sliderTop();
  // Hold is taken only with a positive travel, which move divides by.
  if (travel_ > 0.0f && sliderX_ < px && px < sliderX_ + sliderWidth_ && top < py && py < top + sliderHeight_)
    pressed = true;
}

void HUDScrollBar::move(std::int32_t, std::int32_t y) {
  if (!pressed) return;
  const float grip = sliderHeight_ / 2.0f;
  // With top_ 100, travel 260 and a slider 40 high, a pointer at y 250 puts the top at 230,
  // position 0.5.
  const float top = std::clamp(static_cast<float>(y) - grip, top_, top_ + travel_);
  moveSlider(top);
  position = (top - top_) / travel_;
}

void HUDScrollBar::release() { pressed = false; }

void HUDScrollBar::reset() {
  position = 0.0f;
  moveSlider(top_);
}

void HUDScrollBar::place() {
  // The stored position itself is clamped, not only the slider.
  position = std::clamp(position, 0.0f, 1.0f);
  moveSlider(top_ + position * travel_);
}
