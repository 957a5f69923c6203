/*
 * Wraps one engine particle emitter. SetState and Update move it between stopped, running and
 * finishing. Draw walks the engine's rendered lists and turns each list's particle quads into
 * vertices and 16-bit indices in the render's per-frame caches. It then issues one indexed
 * triangle-list draw per list, with that list's atlas and blend mode. Before the draw the vertices
 * pass through the atlas's texture mapping, the optional draw parameter and the graphics
 * transform.
 */
#include "Core/Render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "Core/Base/IgnoreResult.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/DrawParamQuad.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/PrimitiveType.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Vertices.h"
#include "Platform/Particles/Emitter.h"

namespace render {

namespace {

// A large particle is drawn as its frame's outline, an octagon that leaves
// out the frame's clear corners: six triangles. A small one is
// drawn as its quad, where four more corners and twelve more indices would
// cost more than the few pixels they leave out.
constexpr std::uint32_t kOutlinePoints = 8;
// Eight outline points make a fan of six triangles, which is 18 indices.
constexpr std::uint32_t kOutlineIndices = 3 * (kOutlinePoints - 2);
// The engine's outline triangle table must hold exactly that many indices, because DrawList
// reserves and advances by kOutlineIndices.
static_assert(std::size(particles::FrameOutline{}.triangles) == kOutlineIndices);
// The area is in the quad's own coordinates: 1024 is a 32 by 32 quad.
constexpr float kOutlinedFromArea = 32.0f * 32.0f;
// A list is cut where its indices would no longer fit the main index buffer,
// so that one list never needs more than a frame's buffers hold.
constexpr std::uint32_t kMaxParticlesPerDraw = Render::kIndexCache16Count / kOutlineIndices;

void ResetBounds(math::AABB* box) {
  constexpr float kFar = std::numeric_limits<float>::max();
  // The box is inverted, with its minimum at +max and its maximum at -max, so the first Extend
  // sets both ends. A null box is left alone.
  if (box) *box = {{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
}

void ExtendBounds(math::AABB* box, const SVertex2D* vertices, std::uint32_t count) {
  if (!box) return;
  for (std::uint32_t i = 0; i < count; ++i) box->Extend(math::Point3{vertices[i].x, vertices[i].y, vertices[i].z});
}

bool Takes(ParticleLists lists, bool intense) {
  // kAll takes every list, kIntense only the intense ones, and kPlain only the rest.
  return lists == ParticleLists::kAll || (lists == ParticleLists::kIntense) == intense;
}

// The point at (s, t) of the quad, 0 to 1 along its top and down its side.
// Weighed as a blend of all four corners, a point at a corner is that very
// corner, so that an outline along the quad's edges fills its pixels alone.
particles::QuadCorner PointOfQuad(const particles::ParticleQuad& quad, float s, float t) {
  // This is a bilinear blend. At s = 1, t = 0 the weights are 0, 1, 0, 0, so the result is exactly
  // the top-right corner.
  const auto blend = [s, t](float topLeft, float topRight, float bottomRight, float bottomLeft) {
    return (1.0f - t) * ((1.0f - s) * topLeft + s * topRight) + t * ((1.0f - s) * bottomLeft + s * bottomRight);
  };
  const particles::QuadCorner* c = quad.corners;
  return {blend(c[0].x, c[1].x, c[2].x, c[3].x), blend(c[0].y, c[1].y, c[2].y, c[3].y),
          blend(c[0].u, c[1].u, c[2].u, c[3].u), blend(c[0].v, c[1].v, c[2].v, c[3].v)};
}

bool DrawnByOutline(const particles::ParticleQuad& quad) {
  // A quad without an outline, or with one whose s and t all equal a default FrameOutline's, is
  // drawn as a plain quad.
  static const particles::FrameOutline kWhole;
  const particles::FrameOutline* outline = quad.outline;
  if (!outline || (std::equal(std::begin(outline->s), std::end(outline->s), std::begin(kWhole.s)) &&
                   std::equal(std::begin(outline->t), std::end(outline->t), std::begin(kWhole.t)))) {
    return false;
  }
  const particles::QuadCorner* c = quad.corners;
  // This is the cross product of the top edge (corner 0 to 1) and the left edge (corner 0 to 3),
  // taken with abs because its sign follows the winding. A 40 by 30 quad gives 1200 and is
  // outlined; a 30 by 30 one gives 900 and is not.
  const float area = (c[1].x - c[0].x) * (c[3].y - c[0].y) - (c[1].y - c[0].y) * (c[3].x - c[0].x);
  return std::abs(area) >= kOutlinedFromArea;
}

void WriteOutlineIndices(std::uint32_t base, const particles::FrameOutline& outline, std::uint16_t* indices) {
  // The outline's point numbers 0 to 7 are moved by base, the buffer position of the quad's first
  // vertex.
  for (const std::uint8_t point : outline.triangles) *indices++ = static_cast<std::uint16_t>(base + point);
}

math::Point4 UnpackColor(std::uint32_t argb) {
  const auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; };
  // Red is at bit 16, green at 8, blue at 0 and alpha at 24, and each is returned as 0 to 1. For
  // example, 0x80FF0000 gives (1, 0, 0, 0.502).
  return {channel(16), channel(8), channel(0), channel(24)};
}

}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleSystem& system, std::unique_ptr<particles::Emitter> emitter,
                                 std::size_t atlasBase)
    : emitter_(std::move(emitter)), system_(system), atlasBase_(atlasBase) {}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::SetState(std::int32_t state) {
  const std::int32_t previous = state_;
  // Setting the current state again leaves the engine untouched.
  if (state == previous) return;
  switch (state) {
    case kRunning:
      // Going back to running clears the interrupt that finishing set.
      if (emitter_->IsInterrupt()) emitter_->SetInterrupt(false);
      EnterInterval(previous);
      break;
    case kFinishing:
      EnterInterval(previous);
      // The emitter is started first, so a stopped emitter asked to finish runs and is then told
      // to stop emitting.
      emitter_->SetInterrupt(true);
      break;
    case kStopped:
      // A finishing emitter keeps its particles in the engine; only a running
      // one is cut off.
      if (previous != kFinishing) emitter_->Stop();
      break;
    // Any other value is still stored as the state, without touching the engine.
    default: break;
  }
  state_ = state;
}

void ParticleEmitter::EnterInterval(std::int32_t previousState) {
  // The engine is started only when coming from stopped or when it no longer plays. Switching
  // between running and finishing while it plays keeps the same run.
  if (previousState == kStopped || !emitter_->IsPlaying()) emitter_->Start();
}

void ParticleEmitter::Update(double seconds) {
  if (state_ != kRunning && state_ != kFinishing) return;
  // With interpolation the real elapsed time is used, in milliseconds. Without it the engine's own
  // step is used, whatever seconds holds.
  const double milliseconds = emitter_->IsInterpolation() ? seconds * 1000.0 : emitter_->GetUpdateTime();
  // A false result means the effect is over. Only a running emitter is stopped explicitly, and
  // both running and finishing end in kStopped.
  if (emitter_->Update(milliseconds)) return;
  if (state_ == kRunning) emitter_->Stop();
  state_ = kStopped;
}

QLResultEnum ParticleEmitter::Draw(Graphics* g, DrawParam* param, ParticleDrawOutput* output, ParticleLists lists) {
  if (output) {
    // The bounds are reset before any early return, so a failed draw leaves them inverted and
    // empty.
    ResetBounds(output->bounds);
    ResetBounds(output->transformedBounds);
  }
  if (!g || !g->GetTexturedShader()) return QL_FAIL;
  friend_.Attach(g);
  ShaderTextured& shader = *g->GetTexturedShader();
  friend_.SetShader(shader.GetImplementation());
  // Kept so that it can be restored after the lists, which set their own blend modes.
  const std::uint32_t blendMode = g->GetState().blendMode;

  QLResultEnum result = QL_OK;
  std::uint32_t total = 0;
  // A stopped or no longer playing emitter draws nothing and still succeeds, reporting 0
  // particles.
  if (state_ != kStopped && emitter_->IsPlaying()) {
    particles::RenderedList list;
    // The engine cuts lists at kMaxParticlesPerDraw particles. The loop ends at the first empty
    // list or the first failed draw.
    for (emitter_->FirstRenderedList(list, kMaxParticlesPerDraw); list.count != 0 && result == QL_OK;
         emitter_->NextRenderedList(list)) {
      // The list's texture index counts from this emitter's file, so it is moved by atlasBase_
      // into the system's list.
      Image* atlas = system_.GetAtlas(atlasBase_ + list.textureIndex);
      // A list without its atlas has nothing to draw with; the others still draw.
      if (!atlas || !Takes(lists, list.intense)) continue;
      // Intense lists add their light, and the others blend by alpha.
      base::IgnoreResult(g->SetBlendMode(list.intense ? kBlendAdditive : kBlendAlpha), "a blend mode is only recorded");
      result = DrawList(*g, *atlas, param, output, list.count);
      // Only lists that drew are counted, and skipped lists add nothing.
      if (result == QL_OK) total += list.count;
    }
  }
  // The saved mode is restored on every path past the shader check.
  base::IgnoreResult(g->SetBlendMode(blendMode), "a blend mode is only recorded");
  if (result == QL_OK && output) output->particleCount = static_cast<std::int32_t>(total);
  return result;
}

QLResultEnum ParticleEmitter::DrawList(Graphics& g, Image& atlas, DrawParam* param, ParticleDrawOutput* output,
                                       std::uint32_t count) {
  auto* vertexCache = VertexCacheOf<SVertex2D>(g.GetRender());
  auto* indexCache = g.GetRender().GetIndexCache16();
  if (!vertexCache || !indexCache) return QL_FAIL;
  // The list's quads are read first: how many vertices and indices it takes
  // depends on which of them are outlined.
  quads_.resize(count);
  std::uint32_t vertexCount = 0;
  std::uint32_t indexCount = 0;
  for (particles::ParticleQuad& quad : quads_) {
    // When the engine gives fewer quads than the count, the rest are zeroed: no outline and all
    // corners at the origin, so they cover no pixels.
    if (!emitter_->NextParticleQuad(quad)) quad = {};
    const bool outlined = DrawnByOutline(quad);
    // For example, 10 quads with 3 outlined need 3*8 + 7*4 = 52 vertices and 3*18 + 7*6 = 96
    // indices.
    vertexCount += outlined ? kOutlinePoints : 4;
    indexCount += outlined ? kOutlineIndices : 6;
  }
  SVertex2D* vertices = nullptr;
  BufferDoubleCache<VertexBuffer<SVertex2D>>::Range vertexRange;
  if (const QLResultEnum result = vertexCache->Allocate(vertexCount, &vertices, &vertexRange); result != QL_OK) {
    return result;
  }
  // The indices are written as 16-bit numbers counted from vertexRange.first, so this range is
  // checked before any index space is reserved.
  if (const QLResultEnum result = CheckIndexRange16(vertexRange.first, vertexCount); result != QL_OK) return result;
  std::uint16_t* indices = nullptr;
  Render::IndexCache16::Range indexRange;
  if (const QLResultEnum result = indexCache->Allocate(indexCount, &indices, &indexRange); result != QL_OK) {
    return result;
  }

  // Each particle's unpacked colour is multiplied by the graphics colour and packed again.
  const math::Point4 tint = g.GetColor();
  SVertex2D* vertex = vertices;
  std::uint16_t* index = indices;
  for (const particles::ParticleQuad& quad : quads_) {
    const std::uint32_t diffuse = PackColor(UnpackColor(quad.colour) * tint);
    // base is the buffer position of this quad's first vertex, which is what its indices count
    // from.
    const auto base = vertexRange.first + static_cast<std::uint32_t>(vertex - vertices);
    if (DrawnByOutline(quad)) {
      for (std::uint32_t k = 0; k < kOutlinePoints; ++k) {
        // Each outline point blends the corners at the outline's (s, t), UVs included, so the
        // texture stays where the quad would put it.
        const particles::QuadCorner point = PointOfQuad(quad, quad.outline->s[k], quad.outline->t[k]);
        *vertex++ = {point.x, point.y, 0.0f, 1.0f, diffuse, 0xFFFFFFFFu, point.u, point.v};
      }
      WriteOutlineIndices(base, *quad.outline, index);
      index += kOutlineIndices;
      continue;
    }
    for (const particles::QuadCorner& corner : quad.corners) {
      *vertex++ = {corner.x, corner.y, 0.0f, 1.0f, diffuse, 0xFFFFFFFFu, corner.u, corner.v};
    }
    // Two triangles take six indices from base.
    WriteQuadIndices(base, index);
    index += 6;
  }

  const VertexFormat& format = SVertex2D::Format();
  // The texture coordinates are mapped into the atlas before the positions are transformed.
  if (const QLResultEnum result = atlas.MapTexCoords(vertices, vertexCount, 0, format); result != QL_OK) return result;
  // The first bounds hold the corners as the engine gave them, before the draw parameter.
  ExtendBounds(output ? output->bounds : nullptr, vertices, vertexCount);
  if (param) {
    if (const QLResultEnum result = param->TransformVertices(vertices, format, vertexCount); result != QL_OK) {
      return result;
    }
  }
  // The second bounds are taken after the draw parameter but before the graphics transform and
  // half-pixel offset below, so neither bounds includes those.
  ExtendBounds(output ? output->transformedBounds : nullptr, vertices, vertexCount);
  if (const QLResultEnum result = friend_.ApplyTransform(vertices, format, vertexCount); result != QL_OK) return result;
  if (const QLResultEnum result = friend_.ApplyHalfPixelOffset(vertices, format, vertexCount); result != QL_OK) {
    return result;
  }

  friend_.SetVertexBuffer(vertexRange.buffer->GetImpl());
  friend_.SetIndexBuffer(indexRange.buffer->GetImpl());
  // The state is applied after both buffers are set on friend_.
  if (const QLResultEnum result = friend_.ApplyState(); result != QL_OK) return result;
  ShaderTextured& shader = *g.GetTexturedShader();
  if (const QLResultEnum result = shader.SetImage(&atlas); result != QL_OK) return result;
  if (const QLResultEnum result = friend_.SetProjection(shader); result != QL_OK) return result;
  // indexCount / 3 is always whole, since each quad adds 6 or 18 indices.
  return g.GetRender().DrawIndexedPrimitive(kTriangleList, indexRange.first, indexCount / 3, vertexRange.first,
                                            vertexCount);
}

void ParticleEmitter::SetPosition(float x, float y, std::int32_t mode) {
  // The mode is set before the move so that the move follows it.
  emitter_->SetPositionMode(mode);
  emitter_->SetPosition(x, y);
}

void ParticleEmitter::GetPosition(float& x, float& y) const { emitter_->GetPosition(x, y); }

void ParticleEmitter::SetDirection(float angle) { emitter_->SetDirection(angle); }

// Any mode other than 1 or 2 is passed to the engine as 0.
void ParticleEmitter::SetLoopMode(std::int32_t mode) { emitter_->SetLoopMode(mode == 1 || mode == 2 ? mode : 0); }

}  // namespace render
