#include "Game/Map/TutorialArrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Core/Base/MathPoint3.h"
#include "Core/Layer/ImageLayer.h"
#include "Game/Data/DesignArea.h"

namespace {

constexpr float kTurnStep = std::numbers::pi_v<float> / 12.0f;
constexpr int kTurnSteps = 12;
// The picture's pixels are tested this far apart over what it keeps clear
// of: finer than the thinnest stroke of an arrow.
constexpr float kSampleStep = 2.0f;

// How far the rectangle reaches past the screen's edges, all sides added.
float Overhang(float left, float top, float right, float bottom) {
  return std::max(0.0f, -left) + std::max(0.0f, -top) + std::max(0.0f, right - kDesignWidth) +
         std::max(0.0f, bottom - kDesignHeight);
}

// The picture with its corner at `corner`, turned round `to`: its corner
// moves round the point, by whole pixels.
struct Placement {
  float turn;
  float x;
  float y;
};

Placement Turned(MenuPoint corner, MenuPoint to, float turn) {
  const float c = std::cos(turn);
  const float s = std::sin(turn);
  const float dx = corner.x - to.x;
  const float dy = corner.y - to.y;
  return {turn, std::round(to.x + dx * c - dy * s), std::round(to.y + dx * s + dy * c)};
}

// How far the turned picture's outline reaches past the screen.
float OverhangOf(const Placement& at, const math::Rect& drawn) {
  const float c = std::cos(at.turn);
  const float s = std::sin(at.turn);
  float left = at.x, top = at.y, right = at.x, bottom = at.y;
  for (const auto& [u, v] : {std::pair{drawn.width, 0.0f}, {0.0f, drawn.height}, {drawn.width, drawn.height}}) {
    const float x = at.x + u * c - v * s;
    const float y = at.y + u * s + v * c;
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  return Overhang(left, top, right, bottom);
}

void Place(layer::ImageLayer& arrow, const Placement& at) {
  arrow.SetRotation(0.0f, 0.0f, at.turn);
  arrow.SetPosition(at.x, at.y, 0.0f);
}

// The picture's own pixels over the boxes, as it is placed.
int PixelsOver(const layer::ImageLayer& arrow, const std::vector<MenuBox>& boxes) {
  int over = 0;
  for (const MenuBox& box : boxes)
    for (float y = box.top; y <= box.bottom; y += kSampleStep)
      for (float x = box.left; x <= box.right; x += kSampleStep) {
        math::Point3 local;
        arrow.ToLocal({x, y, 0.0f}, local);
        over += arrow.HitTestPoint(local);
      }
  return over;
}

}  // namespace

void PointArrow(layer::ImageLayer& arrow, const math::Rect& drawn, std::optional<MenuPoint> drawnTo, MenuPoint to,
                const std::vector<MenuBox>& keepClear) {
  if (!drawnTo) {
    Place(arrow, {0.0f, drawn.x, drawn.y});
    return;
  }
  const MenuPoint corner{drawn.x + std::round(to.x - drawnTo->x), drawn.y + std::round(to.y - drawnTo->y)};
  const Placement asDrawn = Turned(corner, to, 0.0f);
  const Placement halfRound = Turned(corner, to, std::numbers::pi_v<float>);
  const Placement base = OverhangOf(halfRound, drawn) < OverhangOf(asDrawn, drawn) ? halfRound : asDrawn;
  Place(arrow, base);
  if (keepClear.empty() || PixelsOver(arrow, keepClear) == 0) return;
  const float reach = OverhangOf(base, drawn);
  for (int step = 1; step <= kTurnSteps; ++step)
    for (const float way : {1.0f, -1.0f}) {
      const Placement turned = Turned(corner, to, base.turn + way * static_cast<float>(step) * kTurnStep);
      if (OverhangOf(turned, drawn) > reach) continue;
      Place(arrow, turned);
      if (PixelsOver(arrow, keepClear) == 0) return;
    }
  Place(arrow, base);
}
