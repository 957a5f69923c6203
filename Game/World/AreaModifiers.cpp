/*
 * Builds the circular map effects. Each constructor stores a centre and radius in the KpModifier
 * base with no tower source. Each apply gathers the enemies within that radius through
 * enemiesInside and acts on them. BlastModifier does all its work in its constructor; the other
 * classes act when they are applied.
 */
#include "Game/World/AreaModifiers.h"

#include <memory>

#include "Game/Data/KpProto.h"
#include "Game/World/HeldParticleEffect.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWorld.h"
#include "Game/World/UnitModifiers.h"

namespace {

constexpr float kOncePerSecond = 1.0f;

}  // namespace

AreaModifier::AreaModifier(std::string name, float value, float duration, float centreX, float centreY, float size)
    : KpModifier(std::move(name), value, duration, nullptr) {
  // These base fields hold the circle that enemiesInside passes to EnemiesWithin.
  x = centreX;
  y = centreY;
  radius = size;
}

std::vector<KpEnemy*> AreaModifier::enemiesInside(const KpWorld& world) const {
  return EnemiesWithin(world, x, y, radius);
}

BlastModifier::BlastModifier(const KpBullet& bullet) : AreaModifier("", 0.0f, 0.0f, bullet.x, bullet.y, 0.0f) {
  const KpProto* ammo = bullet.ammoProto();
  // The live tower's current tier comes first; a bullet whose tower is gone falls back to the tier
  // it was fired with.
  const KpProto* firing = bullet.tower ? bullet.tower->getTierProto() : bullet.tierProto;
  if (!ammo || !firing) {
    MissingDataNote().report("the bursting shot's tower or ammunition prototype is not in the sheets");
    return;
  }
  // The radius stays 0 when a prototype is missing, because the return above comes before this
  // assignment.
  radius = ammo->range;
  // Every unit inside takes the full strength, with no falloff by distance, unlike the indirect
  // hits in takeHit.
  for (KpEnemy* unit : enemiesInside(*bullet.world)) unit->damage(firing->strength);
  if (!ammo->onHit.empty()) StartHitEffect(*bullet.world, ammo->onHit, x, y);
}

AreaDamageModifier::AreaDamageModifier(std::string name, float value, float duration, float centreX, float centreY,
                                       float size)
    : AreaModifier(std::move(name), value, duration, centreX, centreY, size) {
  // Only the kind differs from a plain AreaModifier; no apply of its own is defined here.
  kind = kAreaDamageKind;
}

FireSplashModifier::FireSplashModifier(std::string name, float value, float duration, float centreX, float centreY,
                                       float size)
    : AreaModifier(std::move(name), value, duration, centreX, centreY, size) {
  // A period of 1 is what gives the once-a-second damage.
  period = kOncePerSecond;
}

void FireSplashModifier::apply(KpWorld& world, KpEnemy*, float) {
  for (KpEnemy* unit : enemiesInside(world)) unit->damage(value);
}

DotModifierArea::DotModifierArea(float centreX, float centreY, float size, float value, float duration)
    : AreaModifier("", value, duration, centreX, centreY, size) {}

void DotModifierArea::apply(KpWorld& world, KpEnemy*, float) {
  for (KpEnemy* unit : enemiesInside(world)) {
    // Each unit gets its own poison: the cloud's value, its full duration, a 1-second tick and no
    // source. When acceptsModifier refuses it, the unique_ptr deletes it at the end of the
    // iteration.
    auto poison = std::make_unique<DotModifier>("", value, duration, kOncePerSecond, nullptr);
    if (unit->acceptsModifier(*poison)) unit->modifiers.push_back(poison.release());
  }
}

MapImpassableArea::MapImpassableArea(float duration, float centreX, float centreY, float size)
    : AreaModifier("", 0.0f, duration, centreX, centreY, size) {}

void MapImpassableArea::apply(KpWorld& world, KpEnemy*, float) {
  // The slow is set to the unit's whole base speed; missing_ collects a note when that speed
  // cannot be found.
  for (KpEnemy* unit : enemiesInside(world)) unit->speedReduction = BaseSpeedOf(*unit, missing_);
}
