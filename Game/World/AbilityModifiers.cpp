/*
 * Carries out the enemy abilities: each apply returns at once when its owner is null or dead, then
 * acts either on the owner or on the live enemies closer to it than its prototype's range.
 * Healing, regeneration and summoning also do nothing while the owner's speedReduction is not
 * zero. A gap in the data goes to missing_ and leaves the ability idle. With no prototype, reachOf
 * gives 0, and a reach of 0 matches no other unit.
 */
#include "Game/World/AbilityModifiers.h"

#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWorld.h"
#include "Game/World/ShamanPortal.h"

EnemyAbility::EnemyAbility(std::string name, float value, float duration, KpTower* source)
    : KpModifier(std::move(name), value, duration, source) {
  // Every ability sets the base class's ability flag, including the subclasses that inherit this
  // constructor through using.
  ability = true;
}

float EnemyAbility::reachOf(const KpEnemy& owner) {
  if (const KpProto* proto = owner.getTierProto()) return proto->range;
  missing_.report("the enemy's prototype is not in the sheets");
  return 0.0f;
}

void HasteAreaModifier::apply(KpWorld& world, KpEnemy* unit, float) {
  if (!unit || IsDead(*unit)) return;
  const float reach = reachOf(*unit);
  for (KpEnemy* other : LiveEnemies(world)) {
    // The negated comparison skips any unit whose distance is not strictly below the reach, so a
    // reach of 0 reaches nobody.
    if (other == unit || !(DistanceBetween(*unit, *other) < reach)) continue;
    // The timers are set to their full values rather than added to, so several hasters nearby
    // still give factor 2 for 5 seconds.
    other->targetSpeedFactor = kHasteFactor;
    other->hasteTime = kHasteSeconds;
  }
}

void HealerModifier::apply(KpWorld& world, KpEnemy* unit, float) {
  if (!unit || unit->speedReduction != 0.0f || IsDead(*unit)) return;
  const float reach = reachOf(*unit);
  bool healed = false;
  for (KpEnemy* other : LiveEnemies(world)) {
    if (other == unit || IsDead(*other) || !(DistanceBetween(*unit, *other) < reach)) continue;
    // A false result from HealTenth gives that unit no sprite, and it does not count toward the
    // healer's animation.
    if (!HealTenth(*other)) continue;
    healed = true;
    // The raw sprite is handed to world.effectSprites, which keeps it from here on.
    auto* sprite = new KpAnimatedSprite(u"kp/mob_heal");
    sprite->follow(other);
    world.effectSprites.push_back(sprite);
  }
  // The healer plays its special animation only when at least one unit was actually healed.
  if (!healed) return;
  unit->state = KpEnemy::kSpecial;
  unit->animationTime = 0.0f;
}

void InvisibleAreaModifier::apply(KpWorld& world, KpEnemy* unit, float) {
  if (!unit || IsDead(*unit)) return;
  const float reach = reachOf(*unit);
  for (KpEnemy* other : LiveEnemies(world)) {
    if (other == unit || !(DistanceBetween(*unit, *other) < reach)) continue;
    other->invisibleTime = kInvisibleSeconds;
    other->targetOpacity = kInvisibleOpacity;
  }
}

// A tick beyond any cooldown makes the first update act.
InvisibleModifier::InvisibleModifier(std::string name, float value, float duration, KpTower* source)
    : EnemyAbility(std::move(name), value, duration, source) {
  tick = 100.0f;
}

void InvisibleModifier::apply(KpWorld& /*world*/, KpEnemy* unit, float) {
  if (!unit || IsDead(*unit)) return;
  unit->invisibleTime = kInvisibleSeconds;
  unit->targetOpacity = kInvisibleOpacity;
}

void RegenModifier::apply(KpWorld& /*world*/, KpEnemy* unit, float) {
  if (!unit || unit->speedReduction != 0.0f || IsDead(*unit)) return;
  // The result of HealTenth is ignored: a unit that gains nothing shows nothing.
  HealTenth(*unit);
}

void ShamanModifier::apply(KpWorld& world, KpEnemy* unit, float) {
  // world.protos is checked here because the lookup below dereferences it.
  if (!unit || !world.protos || unit->speedReduction != 0.0f || IsDead(*unit)) return;
  const KpProto* proto = unit->getTierProto();
  // A missing tier prototype also leaves ammo null, so the single report below covers both cases.
  const KpProto* ammo = proto ? world.protos->find(proto->ammoId) : nullptr;
  if (!ammo) {
    missing_.report("the summoner's prototype or its \"ammoid\" prototype is not in the sheets");
    return;
  }
  // A portal without a positive life and period would summon without end.
  if (!(proto->cooldown > 0.0f) || !(ammo->speed > 0.0f)) {
    missing_.report("the summoner's cooldown or its portal's speed is not above 0");
    return;
  }
  // This check comes before the state change, so a summoner with no wave neither animates nor
  // opens a portal.
  if (!unit->entry || !unit->entry->wave) {
    missing_.report("the summoner belongs to no wave");
    return;
  }
  unit->state = KpEnemy::kSpecial;
  unit->animationTime = 0.0f;
  // The portal takes the summoner's cooldown and the ammo prototype; the area list owns it through
  // the unique_ptr.
  world.areaEffects.add(std::make_unique<ShamanPortal>(world, *unit, *ammo, proto->cooldown));
}
