/*
 * Builds a tab's layer tree, root over inner over the two images and the label, and drives it from
 * the bar: setActive and setInactive on selection, hover from the pointer, update each frame. Only
 * update writes the scale to the root, and it leaves a selected tab at its hover size.
 */
#include "Game/Screens/HUDTab.h"

#include <algorithm>

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/TextLayer.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Screens/ScreenLayers.h"

namespace {

constexpr const char16_t* kIdleImage = u"tabs/up_button_in";
constexpr const char16_t* kActiveImage = u"tabs/up_button_ac";
constexpr float kLabelWidth = 211.0f;
constexpr float kHoverScale = 1.1f;
constexpr float kGrowPerSecond = 0.5f;
constexpr float kShrinkPerSecond = 1.0f;

}  // namespace

HUDTab::HUDTab(file::ImageContainer& layout, const base::WString& labelKey)
    : root(std::make_unique<layer::Layer>()),
      inner(std::make_unique<layer::Layer>()),
      idleImage(NewImageLayer(layout, kIdleImage)),
      activeImage(NewImageLayer(layout, kActiveImage)),
      label(CentredTextLayer(GameFont::kMain42a, LocalStrings::Instance()->getString(labelKey), kLabelWidth)) {
  const LayerSize idle = SizeOfPsdLayer(layout, kIdleImage);
  const LayerSize active = SizeOfPsdLayer(layout, kActiveImage);
  width = active.width;
  height = active.height;
  // Inner moves left by half the idle width and up by its height, so the root point is the idle
  // image's bottom centre.
  inner->SetPosition(static_cast<float>(-(idle.width / 2)), static_cast<float>(-idle.height), 0.0f);
  // The middle of the face: our tab pictures are all face, with no room
  // above it, so a label dropped below the middle would stand low and the lit
  // tab's larger font would hang off its lower edge.
  label->SetPosition(static_cast<float>(active.width) * 0.5f, static_cast<float>(active.height) * 0.5f, 0.0f);
  label->SnapToPixel();
  inner->AddChild(idleImage.get());
  inner->AddChild(activeImage.get());
  inner->AddChild(label.get());
  root->AddChild(inner.get());
}

HUDTab::~HUDTab() = default;

void HUDTab::showLit(bool lit) {
  idleImage->SetVisible(!lit);
  activeImage->SetVisible(lit);
}

void HUDTab::setActive() {
  label->SetFont(TextLayerFont(GameFont::kMain42c));
  selected = true;
  scale = kHoverScale;
  showLit(true);
}

void HUDTab::setInactive() {
  label->SetFont(TextLayerFont(GameFont::kMain32b));
  // The scale is kept: later updates shrink it back at 1 per second, so 1.1 reaches 1.0 after a
  // tenth of a second.
  hovered = false;
  selected = false;
  showLit(false);
}

bool HUDTab::hitTest(std::int32_t x, std::int32_t y) const {
  if (!enabled) return false;
  const auto rootX = static_cast<std::int32_t>(root->GetPosition().x);
  const auto rootY = static_cast<std::int32_t>(root->GetPosition().y);
  // Strict bounds on the unscaled box: with the root at (300, 500), width 200 and height 60, x
  // runs from 201 to 399 and y from 441 to 499.
  return rootX - width / 2 < x && x < rootX + width / 2 && rootY - height < y && y < rootY;
}

void HUDTab::hover(std::int32_t x, std::int32_t y) {
  if (!selected) hovered = hitTest(x, y);
}

void HUDTab::update(float dt) {
  if (!selected) {
    showLit(hovered);
    // Growing at 0.5 per second, 1.0 reaches 1.1 in 0.2 s; either way the scale stays within 1.0
    // to 1.1.
    scale =
        hovered ? std::min(scale + kGrowPerSecond * dt, kHoverScale) : std::max(scale - kShrinkPerSecond * dt, 1.0f);
  }
  root->SetScale(scale, scale, 1.0f);
}
