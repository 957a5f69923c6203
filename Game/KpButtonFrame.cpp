/*
 * Draws a frame whose image zooms while the pointer is over it. updateHover sets hover from the
 * pointer, and update moves scale towards its bound through StepHoverZoom. draw centres the image
 * with placement, which combines the hover zoom with the window zoom about the design area's
 * middle.
 */
#include "Game/KpButtonFrame.h"

#include <algorithm>

#include "Core/Render/Graphics.h"
#include "Framework/GameApplication.h"

namespace {

constexpr float kHoverScale = 1.1f;
constexpr float kGrowPerSecond = 0.5f;
constexpr float kShrinkPerSecond = 1.0f;

}  // namespace

void KpButtonFrame::draw(render::Graphics* graphics, float windowScale) {
  framework::GameApplication* application = framework::GameApplication::Instance();
  // The design size comes from the application, so nothing is drawn without one, nor without an
  // image or graphics.
  if (!image || !graphics || !application) return;
  const float halfWidth = static_cast<float>(application->GetDesignSize().width) / 2.0f;
  const float halfHeight = static_cast<float>(application->GetDesignSize().height) / 2.0f;
  graphics->SetColor(colour);
  auto draw = graphics->DrawImage(image);
  draw->anchorX = render::kAnchorCenter;
  draw->anchorY = render::kAnchorMiddle;
  draw.Transform2D(placement(windowScale, halfWidth, halfHeight));
}

math::Transform2D KpButtonFrame::placement(float windowScale, float halfWidth, float halfHeight) const {
  math::Transform2D transform;
  transform.Scale(scale, scale);
  // With a 1024-wide design, a frame centred at x 200 lies 312 left of the middle; windowScale 2
  // then puts it at 512 − 624 = −112.
  transform.Translate(x + width / 2.0f - halfWidth, y + height / 2.0f - halfHeight);
  transform.Scale(windowScale, windowScale);
  transform.Translate(halfWidth, halfHeight);
  return transform;
}

void KpButtonFrame::updateHover(std::int32_t pointerX, std::int32_t pointerY) {
  const auto px = static_cast<float>(pointerX);
  const auto py = static_cast<float>(pointerY);
  hover = (px > x && px < x + width && py > y && py < y + height) ? 1 : 0;
}

void KpButtonFrame::update(float dt) { scale = StepHoverZoom(scale, hover, dt); }

float StepHoverZoom(float scale, std::int32_t hover, float dt) {
  // The clamp keeps a long frame from overshooting: scale 1.08 with dt 0.1 would reach 1.13 and
  // stops at 1.1.
  if (hover == 1) return std::min(scale + dt * kGrowPerSecond, kHoverScale);
  if (hover == 0) return std::max(scale - dt * kShrinkPerSecond, 1.0f);
  return scale;
}
