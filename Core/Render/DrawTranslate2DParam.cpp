/*
 * Shifts the first two coordinates of each position by the offset, reaching the positions through
 * ForEachPosition.
 */
#include "Core/Render/DrawTranslate2DParam.h"

#include "Core/Render/DrawParamPositions.h"

namespace render {

QLResultEnum TranslatePositions2D(float dx, float dy, void* vertices, const VertexFormat& format, std::uint32_t count) {
  const std::uint32_t components = format.position.components;
  // Any other component count is skipped and still reports success.
  if (components != 3 && components != 4) return QL_OK;
  ForEachPosition(vertices, format, count, [dx, dy](float* position, std::uint32_t) {
    position[0] += dx;
    position[1] += dy;
  });
  return QL_OK;
}

}  // namespace render
