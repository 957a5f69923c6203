#include "Core/Render/DrawParamQuad.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Image.h"

namespace render {

namespace {

// Far below anything a picture shows, and far above float rounding at the
// coordinates of a screen.
constexpr float kPixelTolerance = 1.0f / 256.0f;

// Coordinates beyond this are off any screen, and their floats no longer
// resolve the tolerance.
constexpr float kFarthestPixel = 1.0e6f;

bool Near(float a, float b) { return std::fabs(a - b) <= kPixelTolerance; }

// Rounded by a conversion rather than a call: every sprite of a frame asks.
std::int32_t Nearest(float value) { return static_cast<std::int32_t>(value < 0.0f ? value - 0.5f : value + 0.5f); }

bool Whole(float value) {
  if (!(std::fabs(value) < kFarthestPixel)) return false;
  return Near(value, static_cast<float>(Nearest(value)));
}

// One axis of the quad: it spans as many pixels as texels, and its first edge
// lies on a whole pixel and a whole texel, so that every pixel's centre meets
// a texel's centre.
bool MapsOneForOne(float firstPixel, float lastPixel, float firstTexel, float lastTexel) {
  return Near(std::fabs(lastPixel - firstPixel), std::fabs(lastTexel - firstTexel)) && !Near(firstPixel, lastPixel) &&
         Whole(firstPixel) && Whole(firstTexel);
}

}  // namespace

void FillQuad(const QuadEdges& position, const QuadEdges& texCoords, std::uint32_t diffuse, std::uint32_t specular,
              std::uint32_t base, SVertex2D* vertices, std::uint16_t* indices) {
  vertices[0] = {position.left, position.top, 0.0f, 1.0f, diffuse, specular, texCoords.left, texCoords.top};
  vertices[1] = {position.right, position.top, 0.0f, 1.0f, diffuse, specular, texCoords.right, texCoords.top};
  vertices[2] = {position.right, position.bottom, 0.0f, 1.0f, diffuse, specular, texCoords.right, texCoords.bottom};
  vertices[3] = {position.left, position.bottom, 0.0f, 1.0f, diffuse, specular, texCoords.left, texCoords.bottom};
  WriteQuadIndices(base, indices);
}

bool MapsTexelsOntoPixels(const SVertex2D* quad, const RenderState::Target& target, int textureWidth,
                          int textureHeight) {
  // Corners clockwise from the top left: upright when the top and bottom
  // edges are level, the sides plumb, and u runs along x only and v along y.
  const bool upright = quad[0].y == quad[1].y && quad[2].y == quad[3].y && quad[0].x == quad[3].x &&
                       quad[1].x == quad[2].x && quad[0].u == quad[3].u && quad[1].u == quad[2].u &&
                       quad[0].v == quad[1].v && quad[2].v == quad[3].v;
  if (!upright) return false;
  const float width = static_cast<float>(textureWidth);
  const float height = static_cast<float>(textureHeight);
  return MapsOneForOne(quad[0].x * target.scaleX + target.offsetX, quad[2].x * target.scaleX + target.offsetX,
                       quad[0].u * width, quad[2].u * width) &&
         MapsOneForOne(quad[0].y * target.scaleY + target.offsetY, quad[2].y * target.scaleY + target.offsetY,
                       quad[0].v * height, quad[2].v * height);
}

bool MapsTexelsOntoPixels(const SVertex2D* quads, std::uint32_t count, const RenderState::Target& target,
                          const Image& image) {
  const TextureDX9* texture = image.GetTexture();
  if (!texture || count == 0) return false;
  for (std::uint32_t quad = 0; quad < count; ++quad) {
    if (!MapsTexelsOntoPixels(quads + 4 * quad, target, texture->GetWidth(), texture->GetHeight())) return false;
  }
  return true;
}

bool ShownTexels(const SVertex2D* quad, const RenderState::Target& target, int textureWidth, int textureHeight,
                 int texels[4], int* pixelX, int* pixelY) {
  const float width = static_cast<float>(textureWidth);
  const float height = static_cast<float>(textureHeight);
  texels[0] = Nearest(quad[0].u * width);
  texels[1] = Nearest(quad[0].v * height);
  texels[2] = Nearest(quad[2].u * width);
  texels[3] = Nearest(quad[2].v * height);
  *pixelX = Nearest(quad[0].x * target.scaleX + target.offsetX);
  *pixelY = Nearest(quad[0].y * target.scaleY + target.offsetY);
  return texels[0] < texels[2] && texels[1] < texels[3] &&
         *pixelX < Nearest(quad[2].x * target.scaleX + target.offsetX) &&
         *pixelY < Nearest(quad[2].y * target.scaleY + target.offsetY);
}

void WriteQuadIndices(std::uint32_t base, std::uint16_t* indices) {
  constexpr std::uint16_t kCorners[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) indices[i] = static_cast<std::uint16_t>(base + kCorners[i]);
}

QLResultEnum CheckIndexRange16(std::uint32_t base, std::uint32_t vertexCount) {
  constexpr std::uint32_t kReach = std::numeric_limits<std::uint16_t>::max() + 1u;
  return vertexCount <= kReach && base <= kReach - vertexCount ? QL_OK : QL_FAIL;
}

}  // namespace render
