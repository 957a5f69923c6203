#pragma once

namespace render {
class Graphics;
class Image;
}  // namespace render

// The image with its middle on the point, zoomed about it by scale; nothing
// for a missing image.
void DrawCentred(render::Graphics& graphics, render::Image* image, float x, float y, float scale = 1.0f);
