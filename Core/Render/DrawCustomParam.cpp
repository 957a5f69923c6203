/*
 * Draws the caller's own vertex data with the caller's shader. The vertices go through the drawing
 * parameter's transform, then the Graphics transform, then the half-pixel offset. After that the
 * shader, projection, buffers and state are set and an indexed or plain draw is issued. A
 * primitive count left at 0 is worked out from the primitive type.
 */
#include "Core/Render/DrawCustomParam.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/VertexFormatRegistry.h"

namespace render {

namespace {

// Primitives from a vertex or index count: 7 indices as a triangle list make 2, and the leftover
// one is ignored; a strip or fan of 5 makes 3; too few give 0 rather than wrapping below zero.
std::uint32_t PrimitivesOf(std::uint32_t type, std::uint32_t count) {
  switch (type) {
    case kLineList: return count / 2;
    case kLineStrip: return count > 0 ? count - 1 : 0;
    case kTriangleList: return count / 3;
    case kTriangleStrip:
    case kTriangleFan: return count > 1 ? count - 2 : 0;
    default: return count;
  }
}

}  // namespace

QLResultEnum DrawCustomParam::Draw(DrawParam* param) {
  Graphics* g = graphics.GetGraphics();
  // Nothing to draw counts as success, and it is checked before the Graphics, so an empty draw
  // passes even without one.
  if (!vertices || vertexCount == 0 || !vertexBuffer) return QL_OK;
  if (!g || !shader || vertexFormatId >= GetVertexFormatCount()) return QL_FAIL;
  const VertexFormat& format = GetVertexFormat(vertexFormatId);
  if (const QLResultEnum result = param->TransformVertices(vertices, format, vertexCount); result != QL_OK) {
    return result;
  }
  if (const QLResultEnum result = graphics.ApplyTransform(vertices, format, vertexCount); result != QL_OK) {
    return result;
  }
  if (const QLResultEnum result = graphics.ApplyHalfPixelOffset(vertices, format, vertexCount); result != QL_OK) {
    return result;
  }
  graphics.SetShader(shader->GetImplementation());
  if (const QLResultEnum result = graphics.SetProjection(*shader); result != QL_OK) return result;
  // A count of 0 is replaced and stored in the payload, from the index count when there is an
  // index buffer; a later draw of the same payload reuses it.
  if (primitiveCount == 0) primitiveCount = PrimitivesOf(primitiveType, indexBuffer ? indexCount : vertexCount);
  graphics.SetVertexBuffer(vertexBuffer);
  if (indexBuffer) {
    graphics.SetIndexBuffer(indexBuffer);
    // State is applied only once the shader, projection and both buffers are set, just before the
    // draw call.
    if (const QLResultEnum result = graphics.ApplyState(); result != QL_OK) return result;
    return g->GetRender().DrawIndexedPrimitive(primitiveType, startIndex, primitiveCount, startVertex, vertexCount);
  }
  if (const QLResultEnum result = graphics.ApplyState(); result != QL_OK) return result;
  return g->GetRender().DrawPrimitive(primitiveType, startVertex, primitiveCount);
}

}  // namespace render
