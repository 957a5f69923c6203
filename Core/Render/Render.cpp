/*
 * Owns the device-level parts of the renderer: built-in shaders, per-vertex-format and index
 * buffer caches, the screen mapping and projection, and registries of buffers, textures and shader
 * implementations. Init must run first. It creates the shaders, then the caches, then sets the
 * screen and resets state, and it returns at the first failure with what was made so far kept. The
 * registries let device loss and reset reach every object. ToDeviceRect maps design rectangles to
 * the device pixels a fill would cover.
 */
#include "Core/Render/Render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "Core/Base/IgnoreResult.h"
#include "Core/Render/BufferDoubleCacheCreator.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Texture.h"

namespace render {

namespace {

template <class S>
QLResultEnum CreateBuiltInShader(Render& render, QLResultEnum (Render::*create)(std::unique_ptr<ShaderImpl>&),
                                 std::unique_ptr<S>& out) {
  std::unique_ptr<ShaderImpl> impl;
  // The creator fills impl, which is then wrapped in S. out is set even when BindVariables fails.
  if (const QLResultEnum result = (render.*create)(impl); result != QL_OK) return result;
  out = std::make_unique<S>(std::move(impl));
  return out->BindVariables();
}

template <class S>
void ReleaseBuiltInShader(std::unique_ptr<S>& shader) {
  if (!shader) return;
  // The result of UnLoad is ignored, because the shader is destroyed in either case.
  base::IgnoreResult(shader->UnLoad(), "the shader goes with it");
  shader.reset();
}

// Outside the int range the conversion would be undefined; such a rectangle
// only means "everything" or "nothing" on that side.
std::int64_t ClampToInt(float value) {
  // The value is clamped as a float and then converted. For example, 3e9 becomes 2147483520, and
  // NaN becomes 0.
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  if (std::isnan(value)) return 0;
  return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

// The first pixel at or after an edge of a filled shape at design coordinate
// v, on one axis. The drawing code moves every vertex half a design unit up
// and left before the mapping; the device puts the vertex on its grid of
// 1/256 pixel and fills a pixel whose centre lies on or after a shape's left
// (top) edge and before its right (bottom) one.
std::int64_t FirstPixelFrom(float v, float scale, float offset) {
  constexpr float kSubpixels = 256.0f;
  // For example, v = 10.3 with scale 2 and offset 0 gives an edge at 19.6, so the first pixel is
  // 20; v = 10 gives exactly 19.
  const float edge = (v - 0.5f) * scale + offset;
  // Rounding to 1/256 first means an edge computed as 19.0000001 counts as 19, not 20.
  return ClampToInt(std::ceil(std::round(edge * kSubpixels) / kSubpixels));
}

// The pixels of one axis, as position and extent, that a fill from v over
// the extent would cover; a negative extent reaches back from v.
void ToDeviceSpan(float v, float extent, float scale, float offset, int* position, int* size) {
  const std::int64_t first = FirstPixelFrom(v, scale, offset);
  // Both edges follow the same rule, so the size is their difference. For example, v = 10, extent
  // 5 and scale 2 give 19 and 29, which is position 19, size 10. A negative extent swaps which one
  // is the minimum.
  const std::int64_t last = FirstPixelFrom(v + extent, scale, offset);
  *position = static_cast<int>(std::min(first, last));
  *size = static_cast<int>(std::min<std::int64_t>(std::abs(last - first), std::numeric_limits<int>::max()));
}

}  // namespace

Render::Render() = default;

Render::~Render() {
  // Every registered buffer, texture and shader implementation is detached before the render goes.
  for (Buffer* buffer : buffers_) buffer->Detach();
  for (Texture* texture : textures_) texture->Detach();
  for (ShaderImpl* impl : shaderImpls_) impl->Detach();
}

QLResultEnum Render::Init(app::Window*, const RenderInitParam& param) {
  if (const QLResultEnum result = CreateBuiltInShader(*this, &Render::CreateGeomShader, geomShader_); result != QL_OK) {
    return result;
  }
  if (const QLResultEnum result = CreateBuiltInShader(*this, &Render::CreateTexturedMultShader, texturedMultShader_);
      result != QL_OK) {
    return result;
  }
  if (const QLResultEnum result = CreateBuiltInShader(*this, &Render::CreateTexturedTintShader, texturedTintShader_);
      result != QL_OK) {
    return result;
  }
  if (const QLResultEnum result = CreateBuiltInShader(*this, &Render::CreateTexturedCopyShader, texturedCopyShader_);
      result != QL_OK) {
    return result;
  }

  vertexCaches_.clear();
  // There is one slot per vertex format. A format with zero count and zero batch keeps a null
  // slot, and GetVertexCache returns null for it.
  vertexCaches_.resize(GetVertexFormatCount());
  for (std::uint32_t id = 0; id < vertexCaches_.size(); ++id) {
    const VertexFormat& format = GetVertexFormat(id);
    if (format.cacheCount == 0 && format.cacheBatch == 0) continue;
    const QLResultEnum result =
        GetCacheCreator(id).Create(*this, format.cacheCount, format.cacheBatch, vertexCaches_[id]);
    if (result != QL_OK) return result;
  }
  // The 16-bit index cache is always made; the 32-bit one only when use32BitIndices_ is set.
  if (const QLResultEnum result = IndexCache16::Create(*this, kIndexCache16Count, kIndexCache16Batch, indexCache16_);
      result != QL_OK) {
    return result;
  }
  if (use32BitIndices_) {
    const QLResultEnum result = IndexCache32::Create(*this, kIndexCache32Count, kIndexCache32Batch, indexCache32_);
    if (result != QL_OK) return result;
  }

  // The screen is set after the caches, and the state is reset last.
  if (const QLResultEnum result = SetScreen(param); result != QL_OK) return result;
  ResetState();
  return QL_OK;
}

QLResultEnum Render::SetScreen(const RenderInitParam& param) {
  screenScaleX_ = param.screenScaleX;
  screenScaleY_ = param.screenScaleY;
  screenOffsetX_ = param.screenOffsetX;
  screenOffsetY_ = param.screenOffsetY;
  backBufferWidth_ = param.width;
  backBufferHeight_ = param.height;
  // A non-orthographic screen takes the given projection. An orthographic one is built from the
  // back buffer size.
  if (!param.ortho) {
    projection_ = param.projection;
    return QL_OK;
  }
  return MakeOrthoProjection(static_cast<float>(param.width), static_cast<float>(param.height), &projection_);
}

void Render::ReleaseDeviceObjects() {
  vertexCaches_.clear();
  indexCache16_.reset();
  indexCache32_.reset();
  ReleaseBuiltInShader(geomShader_);
  ReleaseBuiltInShader(texturedMultShader_);
  ReleaseBuiltInShader(texturedTintShader_);
}

void Render::LoseDeviceObjects() {
  // Recorded commands are rewound before the objects are dropped.
  RewindCommands();
  // The device's objects are dropped whatever each answers.
  for (Buffer* buffer : buffers_) base::IgnoreResult(buffer->OnLostDevice(), "dropped all the same");
  for (Texture* texture : textures_) base::IgnoreResult(texture->OnLostDevice(), "dropped all the same");
  for (ShaderImpl* impl : shaderImpls_) base::IgnoreResult(impl->OnLostDevice(), "dropped all the same");
}

QLResultEnum Render::ResetDeviceObjects() {
  QLResultEnum result = QL_OK;
  // Every object is reset even after a failure, and the first failure is what returns.
  const auto keepFirstFailure = [&result](QLResultEnum reset) {
    if (result == QL_OK) result = reset;
  };
  for (Buffer* buffer : buffers_) keepFirstFailure(buffer->OnResetDevice());
  for (Texture* texture : textures_) keepFirstFailure(texture->OnResetDevice());
  for (ShaderImpl* impl : shaderImpls_) keepFirstFailure(impl->OnResetDevice());
  return result;
}

QLResultEnum Render::MakeOrthoProjection(float width, float height, math::Matrix4* out) {
  *out = math::Matrix4();
  // x from 0 to width maps to -1 to 1, and y from 0 to height maps to 1 to -1. For example, with
  // width 800, x = 400 gives 400 * 0.0025 - 1 = 0.
  out->SetScale({2.0f / width, -2.0f / height, 1.0f});
  out->SetTranslation({-1.0f, 1.0f, 0.0f});
  return QL_OK;
}

QLResultEnum Render::ToDeviceRect(const float rect[4], int out[4]) {
  // The pending target's scale and offset are used, not the screen fields set by SetScreen.
  const RenderState::Target& target = pending_.target;
  ToDeviceSpan(rect[0], rect[2], target.scaleX, target.offsetX, &out[0], &out[2]);
  ToDeviceSpan(rect[1], rect[3], target.scaleY, target.offsetY, &out[1], &out[3]);
  return QL_OK;
}

QLResultEnum Render::GetGeomShader(resource::ResourceHandle<Shader>* out) const {
  if (!geomShader_) return QL_FAIL;
  *out = resource::ResourceHandle<Shader>(geomShader_.get());
  return QL_OK;
}

QLResultEnum Render::GetTexturedMultShader(resource::ResourceHandle<ShaderTextured>* out) const {
  if (!texturedMultShader_) return QL_FAIL;
  *out = resource::ResourceHandle<ShaderTextured>(texturedMultShader_.get());
  return QL_OK;
}

QLResultEnum Render::GetTexturedTintShader(resource::ResourceHandle<ShaderTextured>* out) const {
  if (!texturedTintShader_) return QL_FAIL;
  *out = resource::ResourceHandle<ShaderTextured>(texturedTintShader_.get());
  return QL_OK;
}

QLResultEnum Render::GetTexturedCopyShader(resource::ResourceHandle<ShaderTextured>* out) const {
  if (!texturedCopyShader_) return QL_FAIL;
  *out = resource::ResourceHandle<ShaderTextured>(texturedCopyShader_.get());
  return QL_OK;
}

// Vertex caches are visited first, then the 16-bit and 32-bit index caches, and absent ones are
// skipped.
void Render::ForEachCache(const std::function<void(BufferDoubleCacheBase&)>& visit) const {
  for (const auto& cache : vertexCaches_) {
    if (cache) visit(*cache);
  }
  if (indexCache16_) visit(*indexCache16_);
  if (indexCache32_) visit(*indexCache32_);
}

BufferDoubleCacheBase* Render::GetVertexCache(std::uint32_t formatId) const {
  // A format id past the end gives null, as a format without a cache does.
  return formatId < vertexCaches_.size() ? vertexCaches_[formatId].get() : nullptr;
}

void Render::RegisterBuffer(Buffer* buffer) { buffers_.Add(buffer); }
void Render::RegisterTexture(Texture* texture) { textures_.Add(texture); }
void Render::RegisterShaderImpl(ShaderImpl* impl) { shaderImpls_.Add(impl); }
void Render::UnregisterBuffer(Buffer* buffer) { buffers_.Remove(buffer); }
void Render::UnregisterTexture(Texture* texture) {
  textures_.Remove(texture);
  ForgetTexture(texture);
}
void Render::UnregisterShaderImpl(ShaderImpl* impl) {
  shaderImpls_.Remove(impl);
  ForgetShader(impl);
}

}  // namespace render
