/*
 * Builds a layer button from two frames' images and a label, with each child centred on the
 * button's origin. It adds a hover test and a grow-and-shrink animation. The owner calls
 * updateHover with the pointer, which sets hover, and then animate with the frame time, which
 * eases the scale by that flag. The hit rectangle is the normal image's, offset by the button's
 * position and that child's position, so it does not follow the scale.
 */
#include "Game/Screens/HUDLayerButton.h"

#include <algorithm>

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/Image.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/GameWindow.h"

namespace {

constexpr float kHoverScale = 1.1f;
constexpr float kGrowPerSecond = 1.0f;
constexpr float kShrinkPerSecond = 0.5f;
constexpr float kLabelBoxWidth = 400.0f;

// A missing image counts as zero size. Its layer then sits at the origin, and with strict bounds
// the button can never be hit.
float Width(const render::Image* image) { return image ? static_cast<float>(image->GetWidth()) : 0.0f; }
float Height(const render::Image* image) { return image ? static_cast<float>(image->GetHeight()) : 0.0f; }

// Not owned: the frame keeps the image.
std::unique_ptr<layer::ImageLayer> CentredImageLayer(render::Image* image) {
  auto imageLayer = std::make_unique<layer::ImageLayer>();
  imageLayer->SetImage(image, false);
  // For a 200 by 100 image the layer sits at (-100, -50), so the image's centre falls on the
  // button's position.
  imageLayer->SetPosition(-Width(image) / 2.0f, -Height(image) / 2.0f, 0.0f);
  return imageLayer;
}

}  // namespace

HUDLayerButton::HUDLayerButton(const KpFrameEntry& normal, const KpFrameEntry& over, const base::WString& label)
    : normalImage(normal.image),
      overImage(over.image),
      normalLayer(CentredImageLayer(normalImage)),
      overLayer(CentredImageLayer(overImage)),
      // The window outlives every screen, and so its font every label.
      labelLayer(
          std::make_unique<layer::TextLayer>(resource::ResourceHandle<render::Font>(LoadedGameFont(GameFont::kMain42c)),
                                             label, kLabelBoxWidth, 0.0f, render::kAlignCenter, false)) {
  labelLayer->SetAnchor(render::kAnchorCenter, render::kAnchorMiddle);
  AddChild(normalLayer.get());
  AddChild(overLayer.get());
  AddChild(labelLayer.get());
}

// The children leave the button as they go.
HUDLayerButton::~HUDLayerButton() = default;

bool HUDLayerButton::hitTest(std::int32_t x, std::int32_t y) const {
  if (!IsVisible()) return false;
  const float left = GetPosition().x + normalLayer->GetPosition().x;
  const float top = GetPosition().y + normalLayer->GetPosition().y;
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  return left < px && px < left + Width(normalImage) && top < py && py < top + Height(normalImage);
}

void HUDLayerButton::updateHover(std::int32_t x, std::int32_t y) { hover = hitTest(x, y); }

void HUDLayerButton::animate(float dt) {
  // Either way the scale is clamped to the range 1 to 1.1, so long frames cannot overshoot.
  scale = hover ? std::min(scale + dt * kGrowPerSecond, kHoverScale) : std::max(scale - dt * kShrinkPerSecond, 1.0f);
  const math::Point3 scaled{scale, scale, scale};
  // Only a change of scale is passed on to the layer.
  if (scaled != GetScale()) SetScale(scale, scale, scale);
}
