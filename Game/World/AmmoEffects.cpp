/*
 * Starts the particle effects of shots and spells at a point. Any template name that once failed
 * is kept in a set shared by both starters, so later requests for it return null without asking
 * the particle system again. StartAmmoEffect wraps the emitter in a ParticleEffect, while
 * StartAmmoEmitter hands back a bare emitter. Both place and start the emitter through Run.
 */
#include "Game/World/AmmoEffects.h"

#include <set>

#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Game/World/ParticleEffect.h"

namespace {

// Templates found missing; a shot a second would otherwise fill the log.
std::set<std::string>& MissingTemplates() {
  // A function-local static, built on first use and never cleared: a name stays skipped for the
  // rest of the process.
  static std::set<std::string> missing;
  return missing;
}

bool KnownMissing(const std::string& name) { return MissingTemplates().count(name) > 0; }

void Run(render::ParticleEmitter& emitter, float x, float y) {
  // The emitter is placed at depth 0 before it is set running.
  emitter.SetPosition(x, y, 0);
  emitter.SetState(render::ParticleEmitter::kRunning);
}

}  // namespace

std::unique_ptr<ParticleEffect> StartAmmoEffect(const std::string& name, float x, float y) {
  if (KnownMissing(name)) return nullptr;
  // The effect names a template it lacks in the log itself.
  auto effect = std::make_unique<ParticleEffect>(name);
  if (!effect->emitter()) {
    MissingTemplates().insert(name);
    return nullptr;
  }
  Run(*effect->emitter(), x, y);
  return effect;
}

std::unique_ptr<render::ParticleEmitter> StartAmmoEmitter(const std::string& name, float x, float y) {
  if (KnownMissing(name)) return nullptr;
  std::unique_ptr<render::ParticleEmitter> emitter = render::ParticleSystem::Instance()->CreateEmitter(name);
  if (!emitter) {
    MissingTemplates().insert(name);
    // This line is reached only on a name's first failure, because the insert above and the check
    // at the top stop any repeat.
    QL_LOG(u"Particle effect '%s' does not exist; nothing is shown\n").AddArg(base::ToWide(name, base::kEncodingUtf8));
    return nullptr;
  }
  Run(*emitter, x, y);
  return emitter;
}
