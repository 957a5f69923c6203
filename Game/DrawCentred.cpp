/*
 * Draws an image with its centre and middle anchored at (x, y), scaled equally on both axes; a
 * null image draws nothing.
 */
#include "Game/DrawCentred.h"

#include "Core/Base/MathTransform2D.h"
#include "Core/Render/Graphics.h"

void DrawCentred(render::Graphics& graphics, render::Image* image, float x, float y, float scale) {
  if (!image) return;
  math::Transform2D placement;
  placement.Scale(scale, scale);
  placement.Translate(x, y);
  auto draw = graphics.DrawImage(image);
  draw->anchorX = render::kAnchorCenter;
  draw->anchorY = render::kAnchorMiddle;
  draw.Transform2D(placement);
}
