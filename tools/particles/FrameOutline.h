#pragma once

#include <array>
#include <cstdint>

// Where an atlas frame is, in the atlas's pixels.
struct AtlasFrame {
  int x = 0, y = 0, w = 0, h = 0;
};

// The frame's outline as the particle file gives it: eight points x y in the
// frame's pixels, clockwise from the top left as seen. It is the octagon of
// lines across, down and at 45 degrees that holds every place where sampling
// the frame (linear filtering, clamped at the atlas's edges) finds any alpha,
// so that drawing only inside it changes no pixel. A frame that is clear
// throughout gets an empty outline.
std::array<float, 16> OutlineOfFrame(const std::uint8_t* rgba, int atlasWidth, int atlasHeight,
                                     const AtlasFrame& frame);
