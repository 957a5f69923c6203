/*
 * Draws the caller's drawing eight times around its place in a dark, mostly opaque colour. It then
 * draws it once unshifted in the colour the Graphics had before.
 */
#include "Core/Render/DrawOnDarkRim.h"

#include "Core/Base/MathPoint4.h"
#include "Core/Render/Graphics.h"

namespace {

// The eight neighbours of a point, each scaled by the rim width; the centre is left out.
constexpr float kRimOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
constexpr math::Point4 kRimColour{0.05f, 0.06f, 0.1f, 0.9f};

}  // namespace

void DrawOnDarkRim(render::Graphics& graphics, float rimWidth, const std::function<void(float dx, float dy)>& draw) {
  const math::Point4 colour = graphics.GetColor();
  graphics.SetColor(kRimColour);
  for (const auto& offset : kRimOffsets) draw(offset[0] * rimWidth, offset[1] * rimWidth);
  graphics.SetColor(colour);
  draw(0.0f, 0.0f);
}
