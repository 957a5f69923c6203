/*
 * Draws or measures a text through its font. Draw hands this payload to the font, which fills
 * measuredSize first and then calls PositionVertices on each batch of glyph vertices to anchor and
 * transform them. currentParam holds the drawing parameter for that call chain. After the draw,
 * the size and the anchored, transformed bounds from PlaceBox go to the caller's out values.
 */
#include "Core/Render/DrawTextParam.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Core/Render/DrawParamPositions.h"
#include "Core/Render/Font.h"
#include "Core/Render/Vertices.h"

namespace render {

DrawTextParam::DrawTextParam(Graphics* graphics, const base::WString* text, Font* font, const TextFormat& format)
    : text(text), font(font), format(format) {
  this->graphics.Attach(graphics);
}

// Only measuredSize and currentParam start afresh; the out pointers are shared, so both payloads
// write to the same places.
DrawTextParam& DrawTextParam::Assign(const DrawTextParam& other) {
  graphics = other.graphics;
  text = other.text;
  font = other.font;
  format = other.format;
  anchorX = other.anchorX;
  anchorY = other.anchorY;
  measuredSize[0] = measuredSize[1] = 0.0f;
  currentParam = nullptr;
  outWidth = other.outWidth;
  outHeight = other.outHeight;
  outBounds = other.outBounds;
  outGlyphBoxes = other.outGlyphBoxes;
  return *this;
}

QLResultEnum DrawTextParam::Draw(DrawParam* param) {
  if (!text || !font) return QL_FAIL;
  // Set before the font draws, because PositionVertices reads it for every batch; it stays set
  // after the draw.
  currentParam = param;
  if (const QLResultEnum result = font->DrawText(graphics.GetGraphics(), this, *text, format, measuredSize);
      result != QL_OK) {
    return result;
  }
  if (outWidth) *outWidth = measuredSize[0];
  if (outHeight) *outHeight = measuredSize[1];
  // The bounds come from measuredSize, so they rely on the font having filled it.
  return outBounds ? StoreBounds() : QL_OK;
}

QLResultEnum DrawTextParam::StoreBounds() {
  math::Rect placed;
  if (const QLResultEnum result = PlaceBox({0.0f, 0.0f, measuredSize[0], measuredSize[1]}, &placed); result != QL_OK)
    return result;
  *outBounds = {{placed.x, placed.y, 0.0f}, {placed.x + placed.width, placed.y + placed.height, 0.0f}};
  return QL_OK;
}

QLResultEnum DrawTextParam::PlaceBox(const math::Rect& laidOut, math::Rect* placed) {
  // The corners run clockwise from the top left with w = 1, through the same positioning as the
  // glyphs. The result is the upright box around them, so a rotated text gets the box that
  // encloses it. For example, {0, 0, 100, 20} anchored centre and middle, with no transform,
  // becomes {-50, -10, 100, 20}.
  SVertex2D corners[4] = {};
  const float x[4] = {laidOut.x, laidOut.x + laidOut.width, laidOut.x + laidOut.width, laidOut.x};
  const float y[4] = {laidOut.y, laidOut.y, laidOut.y + laidOut.height, laidOut.y + laidOut.height};
  for (int i = 0; i < 4; ++i) {
    corners[i].x = x[i];
    corners[i].y = y[i];
    corners[i].w = 1.0f;
  }
  if (const QLResultEnum result = PositionVertices(corners, SVertex2D::Format(), 4); result != QL_OK) return result;
  constexpr float kFar = std::numeric_limits<float>::max();
  float left = kFar, top = kFar, right = -kFar, bottom = -kFar;
  for (const SVertex2D& corner : corners) {
    left = std::min(left, corner.x);
    top = std::min(top, corner.y);
    right = std::max(right, corner.x);
    bottom = std::max(bottom, corner.y);
  }
  *placed = {left, top, right - left, bottom - top};
  return QL_OK;
}

QLResultEnum DrawTextParam::PositionVertices(void* vertices, const VertexFormat& vertexFormat, std::uint32_t count) {
  // Centre rounds its shift down and middle rounds the half height down before negating. So a
  // width of 7 gives dx -4 and a height of 7 gives dy -3. The baseline anchor needs a font and
  // otherwise stays 0.
  float dx = 0.0f;
  if (anchorX == kAnchorRight) dx = -measuredSize[0];
  if (anchorX == kAnchorCenter) dx = std::floor(-0.5f * measuredSize[0]);
  float dy = 0.0f;
  if (anchorY == kAnchorBottom) dy = -measuredSize[1];
  if (anchorY == kAnchorMiddle) dy = -std::floor(0.5f * measuredSize[1]);
  if (anchorY == kAnchorBaseline && font) dy = -font->GetBase();
  if (dx != 0.0f || dy != 0.0f) {
    ForEachPosition(vertices, vertexFormat, count, [dx, dy](float* position, std::uint32_t components) {
      position[0] += dx;
      // A position of a single component takes only the x shift.
      if (components > 1) position[1] += dy;
    });
  }
  // Without a drawing parameter, as for PlaceBox called outside a draw, only the Graphics
  // transform applies.
  if (currentParam) {
    if (const QLResultEnum result = currentParam->TransformVertices(vertices, vertexFormat, count); result != QL_OK) {
      return result;
    }
  }
  return graphics.ApplyTransform(vertices, vertexFormat, count);
}

}  // namespace render
