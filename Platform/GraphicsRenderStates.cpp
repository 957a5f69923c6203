/*
 * Mirrors Direct3D 9 blend, cull, scissor and depth states into GL. Each setter stores its field
 * and re-applies only the GL state that depends on it, so GL follows the fields as they change.
 * The target's row order, kept in bottomUpRows_, feeds both the front-face winding and the scissor
 * box, so changing it re-applies both.
 */
#include "Platform/GraphicsRenderStates.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace platform {
namespace {

GLenum Factor(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::kZero: return GL_ZERO;
    case BlendFactor::kOne: return GL_ONE;
    case BlendFactor::kSourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::kInverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  // Reached only for a value outside the enum.
  return GL_ONE;
}

}  // namespace

void GraphicsRenderStates::Reset(const PixelRect& target) {
  // Kept across the reset because row order belongs to the target, not to the states.
  const int bottomUpRows = bottomUpRows_;
  *this = GraphicsRenderStates();
  bottomUpRows_ = bottomUpRows;
  scissorRect_ = target;
  // Every state is applied, not only the changed ones, so GL matches the defaults whatever a
  // previous target left.
  ApplyFrontFace();
  // Direct3D 9's default depth test, with the back buffer's depth storage.
  glDepthFunc(GL_LEQUAL);
  ApplyBlend();
  ApplyCull();
  ApplyScissor();
  ApplyDepth();
}

void GraphicsRenderStates::SetBottomUpRows(int height) {
  bottomUpRows_ = height;
  ApplyFrontFace();
  ApplyScissor();
}

void GraphicsRenderStates::SetAlphaBlendEnable(bool enable) {
  blendEnabled_ = enable;
  ApplyBlend();
}

void GraphicsRenderStates::SetBlendFactors(BlendFactor source, BlendFactor destination) {
  source_ = source;
  destination_ = destination;
  ApplyBlend();
}

void GraphicsRenderStates::SetSeparateAlphaBlendEnable(bool enable) {
  separateAlpha_ = enable;
  ApplyBlend();
}

void GraphicsRenderStates::SetAlphaBlendFactors(BlendFactor source, BlendFactor destination) {
  alphaSource_ = source;
  alphaDestination_ = destination;
  ApplyBlend();
}

void GraphicsRenderStates::SetCullMode(CullMode mode) {
  cull_ = mode;
  ApplyCull();
}

void GraphicsRenderStates::SetScissorEnable(bool enable) {
  scissorEnabled_ = enable;
  ApplyScissor();
}

void GraphicsRenderStates::SetScissorRect(const PixelRect& rect) {
  scissorRect_ = rect;
  ApplyScissor();
}

void GraphicsRenderStates::SetDepthEnable(bool enable) {
  depthEnabled_ = enable;
  ApplyDepth();
}

void GraphicsRenderStates::SetDepthWrite(bool enable) {
  depthWrite_ = enable;
  ApplyDepth();
}

void GraphicsRenderStates::ApplyScissor() const {
  scissorEnabled_ ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
  ApplyScissorBox(scissorRect_);
}

void GraphicsRenderStates::ApplyScissorBox(const PixelRect& rect) const {
  // A rect with its bottom above its top, or its right left of its left, gives an empty box
  // instead of a negative size.
  const int height = std::max(0, rect.bottom - rect.top);
  // Bottom-up targets count y from the bottom: with 600 rows, top 10 and height 40 give y = 600 -
  // 10 - 40 = 550, so the box covers rows 550..589 from below, which are rows 10..49 from the top.
  glScissor(rect.left, bottomUpRows_ ? bottomUpRows_ - rect.top - height : rect.top,
            std::max(0, rect.right - rect.left), height);
}

void GraphicsRenderStates::ApplyDepth() const {
  depthEnabled_ ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
}

void GraphicsRenderStates::ApplyBlend() const {
  blendEnabled_ ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  // With separate alpha off, the colour factors are passed for alpha too, so one GL call serves
  // both cases.
  const BlendFactor alphaSource = separateAlpha_ ? alphaSource_ : source_;
  const BlendFactor alphaDestination = separateAlpha_ ? alphaDestination_ : destination_;
  glBlendFuncSeparate(Factor(source_), Factor(destination_), Factor(alphaSource), Factor(alphaDestination));
}

// In a target that holds the top row first, GL sees the renderer's y-down
// coordinates unmirrored, so its counter-clockwise is Direct3D's clockwise,
// the front face; the window mirrors them back.
void GraphicsRenderStates::ApplyFrontFace() const { glFrontFace(bottomUpRows_ ? GL_CW : GL_CCW); }

void GraphicsRenderStates::ApplyCull() const {
  if (cull_ == CullMode::kNone) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  // Front faces are Direct3D's clockwise ones, so culling counter-clockwise triangles means
  // culling GL's back faces.
  glCullFace(cull_ == CullMode::kCounterClockwise ? GL_BACK : GL_FRONT);
}

}  // namespace platform
