#pragma once

#include <cstdint>

#include "Game/Data/KpFrameEntry.h"

// The hover zoom dt seconds on: towards 1.1 while hovered (1), back towards
// 1.0 otherwise (0); any other hover value keeps the scale. It grows in
// 0.2 s and shrinks in 0.1 s.
float StepHoverZoom(float scale, std::int32_t hover, float dt);

// A frame that reacts to the pointer: it grows slightly while hovered and
// shrinks back once the pointer leaves.
class KpButtonFrame : public KpFrameEntry {
 public:
  // Zooms the image about its own centre by the hover scale, then the whole
  // design window about its centre by windowScale.
  void draw(render::Graphics* graphics, float windowScale) override;
  // Strictly inside the rectangle: a point on the edge is not a hover.
  void updateHover(std::int32_t x, std::int32_t y) override;
  void update(float dt) override;

  // Where draw puts the image, centred on its middle, for a design window of
  // (halfWidth, halfHeight) times two.
  math::Transform2D placement(float windowScale, float halfWidth, float halfHeight) const;

  float scale = 1.0f;
  std::int32_t hover = 0;
};
