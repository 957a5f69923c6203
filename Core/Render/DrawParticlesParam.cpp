/*
 * Hands a particle draw to the emitter with the caller's bounds outputs and lists, then reports
 * the particle count; without an emitter it draws nothing.
 */
#include "Core/Render/DrawParticlesParam.h"

#include "Core/Render/ParticleEmitter.h"

namespace render {

QLResultEnum DrawParticlesParam::Draw(DrawParam* param) {
  if (!emitter) return QL_OK;
  ParticleDrawOutput output;
  output.bounds = outBounds;
  output.transformedBounds = outTransformedBounds;
  if (const QLResultEnum result = emitter->Draw(graphics.GetGraphics(), param, &output, lists); result != QL_OK) {
    return result;
  }
  // Written only after the emitter succeeded, and only where the caller gave somewhere to put it.
  if (outParticleCount) *outParticleCount = output.particleCount;
  return QL_OK;
}

}  // namespace render
