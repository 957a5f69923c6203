#include "Game/World/KpModifier.h"

#include <utility>

KpModifier::KpModifier(std::string name, float value, float duration, KpTower* source)
    : name(std::move(name)), value(value), duration(duration), source(source) {}

// The body runs before the end is tested, so an effect acts in the update
// that ends it and one of duration 0 acts exactly once.
void KpModifier::update(KpWorld& world, KpEnemy* unit, float dt) {
  if (!active) return;
  tick += dt;
  elapsed += dt;
  if (tick > period) {
    tick = 0.0f;
    apply(world, unit, dt);
  }
  if (duration != kUnlimited && elapsed > duration) active = false;
}

void KpModifier::apply(KpWorld&, KpEnemy*, float) {}

// Nothing keeps pointing at a tower that has gone; the effect is not taken
// for a spell's, whose source is null.
void KpModifier::onSourceRemoved(KpTower* tower) {
  if (!isFrom(tower)) return;
  source = nullptr;
  sourceRemoved_ = true;
}
