#include "Core/Render/Font.h"

#include "Core/Base/MathAABB.h"

namespace render {

DrawUntransformedParam<DrawTextParam> Font::CreateTextParam(const base::WString& text) {
  return DrawUntransformedParam<DrawTextParam>(DrawTextParam(nullptr, &text, this));
}

float Font::MeasureLineWidth(const base::WString& text) {
  math::AABB box{};
  {
    // The measure happens when the parameter goes, at the end of this block.
    auto measure = CreateTextParam(text);
    measure->outBounds = &box;
  }
  return box.max.x - box.min.x;
}

}  // namespace render
