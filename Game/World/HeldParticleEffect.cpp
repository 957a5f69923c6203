/*
 * Starts particle effects from templates and ties looping ones to a holder. StartHitEffect hands a
 * one-shot effect to world.hitEmitters. HeldParticleEffect keeps ownership of its effect and
 * registers only a raw pointer in world.heldEffects. release removes that pointer before deleting
 * the effect.
 */
#include "Game/World/HeldParticleEffect.h"

#include <algorithm>

#include "Core/Render/ParticleEmitter.h"
#include "Game/World/KpWorld.h"

std::unique_ptr<ParticleEffect> StartParticleEffect(const std::string& name, float x, float y, bool looping) {
  // The effect logs a template it cannot find.
  auto effect = std::make_unique<ParticleEffect>(name);
  render::ParticleEmitter* emitter = effect->emitter();
  if (!emitter) return nullptr;
  // Held effects loop and hit effects play once; both are placed at depth 1.
  emitter->SetLoopMode(looping ? 1 : 0);
  emitter->SetPosition(x, y, 1);
  emitter->SetState(render::ParticleEmitter::kRunning);
  return effect;
}

void StartHitEffect(KpWorld& world, const std::string& name, float x, float y) {
  if (std::unique_ptr<ParticleEffect> effect = StartParticleEffect(name, x, y, false))
    world.hitEmitters.push_back(effect.release());
}

void HeldParticleEffect::start(KpWorld& world, const std::string& name, float x, float y) {
  // Releasing first drops any earlier effect and its registration, so one holder never has two
  // entries in heldEffects.
  release();
  // tried_ is set before the attempt, so it stays true even when the template is missing.
  tried_ = true;
  effect_ = StartParticleEffect(name, x, y, true);
  if (!effect_) return;
  // world_ is set only when an effect exists; release trusts it only after checking effect_.
  world_ = &world;
  world_->heldEffects.push_back(effect_.get());
}

void HeldParticleEffect::update(float dt) {
  if (effect_) effect_->update(dt);
}

void HeldParticleEffect::release() {
  tried_ = false;
  if (!effect_) return;
  std::vector<ParticleEffect*>& held = world_->heldEffects;
  // Erase-remove drops every copy of the pointer before reset deletes the effect.
  held.erase(std::remove(held.begin(), held.end(), effect_.get()), held.end());
  effect_.reset();
  world_ = nullptr;
}
