#pragma once

#include "Core/Base/WString.h"

namespace render {
class Graphics;
class Image;
}  // namespace render

// The image with its middle on the point, zoomed about it by scale; nothing
// for a missing image.
void DrawCentred(render::Graphics& graphics, render::Image* image, float x, float y, float scale = 1.0f);
// The text wrapped in a box of that width with centred lines, the block's
// middle on the point, zoomed about it by scale, in the current font and
// colour.
void DrawCentredTextBox(render::Graphics& graphics, const base::WString& text, float boxWidth, float x, float y,
                        float scale = 1.0f);
