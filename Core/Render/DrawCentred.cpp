/*
 * Draws an image or a wrapped text box with its middle on a point: each sets the centre and middle
 * anchors, so the middle sits on the origin, then one shared placement zooms it and moves it to
 * (x, y).
 */
#include "Core/Render/DrawCentred.h"

#include "Core/Base/MathTransform2D.h"
#include "Core/Render/Graphics.h"

namespace {

// The anchors have already put the middle on the origin, so this scale and move keep that middle
// on the point at any zoom.
math::Transform2D ZoomedAbout(float x, float y, float scale) {
  math::Transform2D placement;
  placement.Scale(scale, scale);
  placement.Translate(x, y);
  return placement;
}

}  // namespace

void DrawCentred(render::Graphics& graphics, render::Image* image, float x, float y, float scale) {
  if (!image) return;
  auto draw = graphics.DrawImage(image);
  draw->anchorX = render::kAnchorCenter;
  draw->anchorY = render::kAnchorMiddle;
  draw.Transform2D(ZoomedAbout(x, y, scale));
}

void DrawCentredTextBox(render::Graphics& graphics, const base::WString& text, float boxWidth, float x, float y,
                        float scale) {
  auto draw = graphics.DrawTextBox(text, boxWidth, 0.0f, render::kAlignCenter, true);
  draw->anchorX = render::kAnchorCenter;
  draw->anchorY = render::kAnchorMiddle;
  draw.Transform2D(ZoomedAbout(x, y, scale));
}
