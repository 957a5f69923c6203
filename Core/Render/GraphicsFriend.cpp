/*
 * Lets payloads, fonts and emitters reach a Graphics' private Render, state and dirty flag. Attach
 * caches the three pointers. The setters change the shared state in place and raise the flag only
 * on a real change, and ApplyState passes the state and the flag to the Render.
 */
#include "Core/Render/GraphicsFriend.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"

namespace render {

void GraphicsFriend::Attach(Graphics* graphics) {
  graphics_ = graphics;
  // Null clears all three pointers, so every setter and ApplyState returns early.
  render_ = graphics ? &graphics->render_ : nullptr;
  state_ = graphics ? &graphics->state_ : nullptr;
}

void GraphicsFriend::SetShader(ShaderImpl* shader) {
  if (!graphics_ || state_->shader == shader) return;
  state_->shader = shader;
  graphics_->dirty_ = true;
}

void GraphicsFriend::SetVertexBuffer(VertexBufferImpl* buffer) {
  if (!graphics_ || state_->vertexBuffer == buffer) return;
  state_->vertexBuffer = buffer;
  graphics_->dirty_ = true;
}

void GraphicsFriend::SetIndexBuffer(IndexBufferImpl* buffer) {
  if (!graphics_ || state_->indexBuffer == buffer) return;
  state_->indexBuffer = buffer;
  graphics_->dirty_ = true;
}

QLResultEnum GraphicsFriend::ApplyState() const {
  if (!graphics_) return QL_FAIL;
  if (const QLResultEnum result = render_->SetState(state_, graphics_->dirty_); result != QL_OK) return result;
  // The flag clears only after success, so after a failed hand-over the state still counts as
  // changed next time.
  graphics_->dirty_ = false;
  return QL_OK;
}

QLResultEnum GraphicsFriend::ApplyTransform(void* vertices, const VertexFormat& format, std::uint32_t count) const {
  // When detached, the positions stay as they are and success is reported.
  return graphics_ ? graphics_->ApplyTransform(vertices, format, count) : QL_OK;
}

QLResultEnum GraphicsFriend::ApplyHalfPixelOffset(void* vertices, const VertexFormat& format,
                                                  std::uint32_t count) const {
  return Graphics::ApplyHalfPixelOffset(vertices, format, count);
}

QLResultEnum GraphicsFriend::SetProjection(Shader& shader) const {
  if (!graphics_) return QL_FAIL;
  return shader.SetProjection(&graphics_->GetProjection());
}

}  // namespace render
