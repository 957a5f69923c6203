#include "Core/Render/DrawImageParam.h"

#include <utility>

#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/DrawParamQuad.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Vertices.h"

namespace render {

namespace {

float AnchorOffset(std::int32_t anchor, float size) {
  if (anchor == kAnchorRight) return -size;
  if (anchor == kAnchorCenter) return -0.5f * size;
  return 0.0f;
}

}  // namespace

// An opaque picture at full colour alpha comes out of the multiplying shader
// with full alpha, so blending it would read every pixel beneath only to
// throw it away: it is drawn without, and the same pixels result.
bool DrawImageParam::ReplacesWhatIsBeneath(const Graphics& g) const {
  return g.GetState().blendMode == kBlendAlpha && g.GetTexturedShaderMode() == kTexturedShaderMult &&
         (g.GetPackedColor() >> 24) == 0xFFu && image->IsOpaque();
}

// The next draw finds the Graphics' own mode again.
QLResultEnum DrawImageParam::ApplyStateReplacingWhereOpaque(Graphics& g, bool replaces) {
  const std::uint32_t blendMode = g.GetState().blendMode;
  if (!replaces) return graphics.ApplyState();
  if (const QLResultEnum result = g.SetBlendMode(kBlendOpaque); result != QL_OK) return result;
  const QLResultEnum applied = graphics.ApplyState();
  if (const QLResultEnum result = g.SetBlendMode(blendMode); result != QL_OK) return result;
  return applied;
}

DrawImageParam::DrawImageParam(Graphics* graphics, Image* image)
    : image(image),
      width(image ? static_cast<float>(image->GetWidth()) : 0.0f),
      height(image ? static_cast<float>(image->GetHeight()) : 0.0f) {
  this->graphics.Attach(graphics);
}

// Every sprite of a frame comes through here: the quad is written once,
// straight into the frame's vertex cache, and each later step changes only
// the positions, without looking the format up again.
QLResultEnum DrawImageParam::Draw(DrawParam* param) {
  if (!image || width == 0.0f || height == 0.0f || image->GetWidth() <= 0 || image->GetHeight() <= 0) return QL_OK;
  Graphics* g = graphics.GetGraphics();
  if (!g) return QL_FAIL;
  ShaderTextured* shader = g->GetTexturedShader();
  const bool replaces = ReplacesWhatIsBeneath(*g);
  // Unblended, multiplied by white, the texture's colour is left as it is:
  // the copying shader gives the same pixels for less.
  const bool copies = g->GetTexturedShaderMode() == kTexturedShaderMult && g->GetPackedColor() == 0xFFFFFFFFu &&
                      (replaces || g->GetState().blendMode == kBlendOpaque);
  resource::ResourceHandle<ShaderTextured> copy;
  if (copies && g->GetRender().GetTexturedCopyShader(&copy) == QL_OK) shader = copy.Get();
  Graphics::QuadVertexCache* vertexCache = g->GetQuadVertexCache();
  Graphics::QuadIndexCache* indexCache = g->GetQuadIndexCache();
  if (!shader || !vertexCache || !indexCache) return QL_FAIL;

  SVertex2D* vertices = nullptr;
  Graphics::QuadVertexCache::Range vertexRange;
  if (const QLResultEnum result = vertexCache->Allocate(4, &vertices, &vertexRange); result != QL_OK) return result;
  if (const QLResultEnum result = CheckIndexRange16(vertexRange.first, 4); result != QL_OK) return result;
  std::uint16_t* indices = nullptr;
  Graphics::QuadIndexCache::Range indexRange;
  if (const QLResultEnum result = indexCache->Allocate(6, &indices, &indexRange); result != QL_OK) return result;

  QuadEdges position;
  position.left = AnchorOffset(anchorX, width);
  position.top = AnchorOffset(anchorY, height);
  position.right = position.left + width;
  position.bottom = position.top + height;
  const auto imageWidth = static_cast<float>(image->GetWidth());
  const auto imageHeight = static_cast<float>(image->GetHeight());
  QuadEdges texCoords{sourceX / imageWidth, sourceY / imageHeight, (sourceX + width) / imageWidth,
                      (sourceY + height) / imageHeight};
  if (flipX) std::swap(texCoords.left, texCoords.right);
  if (flipY) std::swap(texCoords.top, texCoords.bottom);
  FillQuad(position, texCoords, g->GetPackedColor(), g->GetTintSpecular(), vertexRange.first, vertices, indices);

  static const VertexFormat& format = SVertex2D::Format();
  if (const QLResultEnum result = image->MapTexCoords(vertices, 4, 0, format); result != QL_OK) return result;
  if (const QLResultEnum result = param->TransformVertices(vertices, format, 4); result != QL_OK) return result;
  if (g->GetTransform()) {
    if (const QLResultEnum result = g->ApplyTransform(vertices, format, 4); result != QL_OK) return result;
  }
  const RenderState::Target& target = g->GetState().target;
  const bool texelExact = MapsTexelsOntoPixels(vertices, 1, target, *image);
  int texels[4];
  int pixelX = 0;
  int pixelY = 0;
  // Copied, the picture's pixels come out the same without being drawn; its
  // quad then goes unused.
  const bool copied = copies && shader == copy.Get() && texelExact && image->GetTexture()->IsCopyable() &&
                      ShownTexels(vertices, target, image->GetTexture()->GetWidth(), image->GetTexture()->GetHeight(),
                                  texels, &pixelX, &pixelY);
  // The half-pixel offset of Graphics::ApplyHalfPixelOffset, on the fields.
  for (int i = 0; i < 4; ++i) {
    vertices[i].x -= 0.5f;
    vertices[i].y -= 0.5f;
    vertices[i].z = 0.0f;
  }

  graphics.SetVertexBuffer(vertexRange.buffer->GetImpl());
  graphics.SetIndexBuffer(indexRange.buffer->GetImpl());
  graphics.SetShader(shader->GetImplementation());
  if (const QLResultEnum result = ApplyStateReplacingWhereOpaque(*g, replaces); result != QL_OK) return result;
  if (const QLResultEnum result = shader->SetImage(image); result != QL_OK) return result;
  if (const QLResultEnum result = graphics.SetProjection(*shader); result != QL_OK) return result;
  if (copied) return g->GetRender().CopyTexture(image->GetTexture(), texels, pixelX, pixelY);
  return g->GetRender().DrawIndexedPrimitive(kTriangleList, indexRange.first, 2, vertexRange.first, 4, texelExact);
}

}  // namespace render
