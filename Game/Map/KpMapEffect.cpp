/*
 * A decoration point keeps its own clock. update fires first after firstDelay and then after a
 * fresh random wait each time. The map answers each firing by calling start, which hands a new
 * particle effect to its ambient emitter list. ReadMapEffects creates the points from a layout's
 * "fx" layers.
 */
#include "Game/Map/KpMapEffect.h"

#include <memory>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/MathRandom.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/ParticleEmitter.h"
#include "Game/World/ParticleEffect.h"

namespace {

// The shortest wait between two showings; RandomRange draws from here up to period.
constexpr float kShortestInterval = 20.0f;

// Any later episode gets an empty name, which keeps update from firing and start from adding
// anything.
const char16_t* EffectOfEpisode(int episodeIndex) {
  switch (episodeIndex) {
    case 0: return u"tr1";
    case 1: return u"bird";
    default: return u"";
  }
}

}  // namespace

KpMapEffect::KpMapEffect(float x, float y, int episodeIndex)
    : effectName(EffectOfEpisode(episodeIndex)),
      x(x),
      y(y),
      firstDelay(3.0f + 5.0f * math::Random(0)),
      period(effectName.empty() ? 0.0f : 30.0f) {
  loops = period == 0.0f;
}

// Every start, the first included, draws the wait for the next one: the
// effect shows after firstDelay and then every 20 s to period, never twice
// in a row.
bool KpMapEffect::update(float dt) {
  if (started && loops) return false;
  elapsed += dt;
  // The wait ends on the first frame that passes it: with dt 0.5 and firstDelay 4.2 it fires when
  // elapsed reaches 4.5, and the reset below drops the excess.
  if (elapsed <= (started ? interval : firstDelay)) return false;
  started = true;
  elapsed = 0.0f;
  if (!loops) interval = math::RandomRange(kShortestInterval, period, 0);
  return !effectName.empty();
}

void KpMapEffect::start(std::vector<ParticleEffect*>& ambientEmitters) const {
  if (effectName.empty()) return;
  // The effect stays owned here until it is pushed, so a missing emitter frees it on return.
  auto effect = std::make_unique<ParticleEffect>(base::ToNarrow(effectName, base::kEncodingUtf8));
  render::ParticleEmitter* emitter = effect->emitter();
  if (!emitter) return;
  emitter->SetPosition(x, y, 1);
  emitter->SetLoopMode(loops ? 1 : 0);
  emitter->SetState(render::ParticleEmitter::kRunning);
  ambientEmitters.push_back(effect.release());
}

void ReadMapEffects(file::ImageContainer& layout, int episodeIndex, std::vector<KpMapEffect*>& out) {
  std::vector<base::WString> names;
  base::IgnoreResult(layout.ListImages(u"fx", false, names, false), "the layout's layers are listed from memory");
  for (const base::WString& name : names)
    if (const base::ImageInfo* layer = layout.FindImageInfo(name))
      out.push_back(new KpMapEffect(layer->rect.x, layer->rect.y, episodeIndex));
}
