#pragma once

#include <cstdint>

#include "Core/Base/Result.h"
#include "Core/Render/RenderState.h"
#include "Core/Render/Vertices.h"

namespace render {

class Image;

struct QuadEdges {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// One textured quad, clockwise from the top left, and its two triangles.
// base is the first vertex's index in its vertex buffer, so that quads of
// consecutive draws continue each other's indices.
void FillQuad(const QuadEdges& position, const QuadEdges& texCoords, std::uint32_t diffuse, std::uint32_t specular,
              std::uint32_t base, SVertex2D* vertices, std::uint16_t* indices);

// The two triangles of the quad of four vertices from base on.
void WriteQuadIndices(std::uint32_t base, std::uint16_t* indices);

// Whether the quad of FillQuad's corners, placed in design units on the
// target and not yet shifted by the half pixel, shows its texels one for one
// on whole pixels: upright, neither stretched nor squeezed, and with every
// texel's centre on a pixel's centre. Filtering such a quad by points gives
// the very pixels that linear filtering gives, for less work.
bool MapsTexelsOntoPixels(const SVertex2D* quad, const RenderState::Target& target, int textureWidth,
                          int textureHeight);
// The same for each of count quads of the image's texture, one after the
// other: true only when every one of them does.
bool MapsTexelsOntoPixels(const SVertex2D* quads, std::uint32_t count, const RenderState::Target& target,
                          const Image& image);

// For a quad that maps its texels onto pixels: the texels it shows (left,
// top, right, bottom) and the target pixel its top left lands on. False for
// a mirrored quad, whose texels run against its pixels.
bool ShownTexels(const SVertex2D* quad, const RenderState::Target& target, int textureWidth, int textureHeight,
                 int texels[4], int* pixelX, int* pixelY);

// 1 when vertices from base on cannot be reached by 16-bit indices.
QLResultEnum CheckIndexRange16(std::uint32_t base, std::uint32_t vertexCount);

}  // namespace render
