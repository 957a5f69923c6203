#include "Game/Map/TutorialArrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Core/Layer/ImageLayer.h"
#include "Game/Data/DesignArea.h"

namespace {

// How far the rectangle reaches past the screen's edges, all sides added.
float Overhang(float left, float top, float width, float height) {
  return std::max(0.0f, -left) + std::max(0.0f, -top) + std::max(0.0f, left + width - kDesignWidth) +
         std::max(0.0f, top + height - kDesignHeight);
}

}  // namespace

void PointArrow(layer::ImageLayer& arrow, const math::Rect& drawn, std::optional<MenuPoint> drawnTo, MenuPoint to) {
  const float dx = drawnTo ? std::round(to.x - drawnTo->x) : 0.0f;
  const float dy = drawnTo ? std::round(to.y - drawnTo->y) : 0.0f;
  const float left = drawn.x + dx;
  const float top = drawn.y + dy;
  // Turned half round the point, the picture's corner goes from (left, top)
  // to the mirror of it, where the picture now ends.
  const float turnedLeft = std::round(2.0f * to.x) - left - drawn.width;
  const float turnedTop = std::round(2.0f * to.y) - top - drawn.height;
  if (drawnTo &&
      Overhang(turnedLeft, turnedTop, drawn.width, drawn.height) < Overhang(left, top, drawn.width, drawn.height)) {
    arrow.SetRotation(0.0f, 0.0f, std::numbers::pi_v<float>);
    arrow.SetPosition(turnedLeft + drawn.width, turnedTop + drawn.height, 0.0f);
    return;
  }
  arrow.SetRotation(0.0f, 0.0f, 0.0f);
  arrow.SetPosition(left, top, 0.0f);
}
