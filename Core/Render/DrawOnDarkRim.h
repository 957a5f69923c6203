#pragma once

#include <functional>

namespace render {
class Graphics;
}  // namespace render

// White text vanishes on a pale picture or a chalk map. Drawn this way it
// keeps readable on either: eight times in a dark colour, shifted by the
// rim's width in each direction, then once in the current colour. The draw
// is handed the shift to add to its place.
void DrawOnDarkRim(render::Graphics& graphics, float rimWidth, const std::function<void(float dx, float dy)>& draw);
