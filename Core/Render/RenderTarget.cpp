/*
 * A render target is an Image over a texture of its own, with an optional orthographic projection
 * sized to the target. It also keeps a scale and offset mapping, which GetTargetRecord packs with
 * the texture as a render state record.
 */
#include "Core/Render/RenderTarget.h"

#include "Core/Base/IgnoreResult.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Render.h"

namespace render {

RenderTarget::RenderTarget(std::unique_ptr<TextureDX9> texture, bool ortho) : Image(std::move(texture)) {
  // With no texture or no Render, no projection is made and projection_ keeps its default.
  Render* render = GetTexture() ? GetTexture()->GetRender() : nullptr;
  if (ortho && render) {
    base::IgnoreResult(
        render->MakeOrthoProjection(static_cast<float>(GetWidth()), static_cast<float>(GetHeight()), &projection_),
        "the projection is arithmetic");
  }
}

void RenderTarget::SetMapping(float scaleX, float scaleY, float offsetX, float offsetY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  offsetX_ = offsetX;
  offsetY_ = offsetY;
}

RenderState::Target RenderTarget::GetTargetRecord() const {
  return {GetTexture(), scaleX_, scaleY_, offsetX_, offsetY_};
}

}  // namespace render
