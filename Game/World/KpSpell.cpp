/*
 * Runs a spell cast on the map as a bullet with no tower and no target. cast applies the upgraded
 * prototype once, adding area effects, splash damage, a particle effect and three sprites. update
 * then strikes every unit inside the range until the library prototype's speed has passed. Both
 * share hitList, so a unit hit by the cast's splash, or by an earlier update, is skipped.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "Core/Base/LogMessage.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SpriteDef.h"
#include "Game/World/AmmoEffects.h"
#include "Game/World/AreaModifiers.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"
#include "Game/World/ParticleEffect.h"
#include "Game/World/TowersBoost.h"
#include "Game/World/UnitModifiers.h"

namespace {

// The two later sprites of a spell land around its point.
constexpr float kRingOuter = 50.0f;
// Passed as outer then inner bound to RandomPointInRing for the second and third sprites, which
// start half and three quarters of a second after the first.
constexpr float kRingInner = 25.0f;
constexpr float kSecondSpriteDelay = 0.5f;
constexpr float kThirdSpriteDelay = 0.75f;

// cast and update both set alive to 0 after this, and update returns early once alive is 0, so one
// spell logs this at most once.
void LogMissingSpell(int id) { QL_LOG(u"The spell prototype %d does not exist; the spell ends\n").AddArg(id); }

// The world's effectSprites list takes ownership through release; the delay keeps the sprite from
// being drawn or animated until it runs out.
void AddSpellSprite(KpWorld& world, const base::WString& name, float x, float y, float delay) {
  auto sprite = std::make_unique<KpAnimatedSprite>(name);
  sprite->x = x;
  sprite->y = y;
  sprite->delay = delay;
  world.effectSprites.push_back(sprite.release());
}

// The library prototype may be null, and the upgraded speed may be 0; in either case the effect
// keeps its default speed and no division by zero happens.
void StartSpellEffect(KpWorld& world, const KpProto& spell, const KpProto* libraryProto, float x, float y) {
  std::unique_ptr<ParticleEffect> effect = StartAmmoEffect(spell.onAmmo, x, y);
  if (!effect) return;
  // The effect plays over the spell's upgraded duration.
  if (libraryProto && spell.speed > 0.0f) effect->speed = libraryProto->speed / spell.speed;
  world.hitEmitters.push_back(effect.release());
}

}  // namespace

// alive holds 1 until a missing prototype or the end of the library duration sets it to 0.
KpSpell::KpSpell(KpWorld& world, int prototypeId) : KpBullet(world, nullptr, nullptr), prototypeId(prototypeId) {
  alive = 1;
}

void KpSpell::cast() {
  // The upgraded prototype is an owned copy, freed when cast returns.
  const std::unique_ptr<KpProto> spell = world->upgradedProto(prototypeId);
  if (!spell) {
    LogMissingSpell(prototypeId);
    alive = 0;
    return;
  }
  if (spell->fireSplash) {
    world->areaEffects.add(std::make_unique<FireSplashModifier>("", spell->strength, spell->speed, x, y, spell->range));
  }
  // Each struck unit goes through damage() and into hitList, so update never strikes it again.
  if (spell->splash && world->waves) {
    std::vector<KpEnemy*> struck;
    world->waves->collectEnemiesInRadius(x, y, spell->range, struck);
    for (KpEnemy* unit : struck) {
      unit->damage(spell->strength);
      hitList.push_back(unit);
    }
  }
  if (spell->hold) world->areaEffects.add(std::make_unique<MapImpassableArea>(spell->speed, x, y, spell->range));
  if (spell->dot)
    world->areaEffects.add(std::make_unique<DotModifierArea>(x, y, spell->range, spell->strength, spell->speed));
  if (spell->boostTower)
    world->areaEffects.add(std::make_unique<TowersBoost>(*world, spell->speed, spell->strength / 100.0f));
  if (!spell->onAmmo.empty()) StartSpellEffect(*world, *spell, world->protos->find(prototypeId), x, y);
  // Only a sprite from a layout is placed, and always as three copies.
  if (spell->sprite && spell->sprite->fromLayout()) {
    const base::WString name = spell->sprite->name();
    AddSpellSprite(*world, name, x, y, 0.0f);
    CurvePoint around;
    RandomPointInRing(around, x, y, kRingOuter, kRingInner, world->worldRandom);
    AddSpellSprite(*world, name, around.x, around.y, kSecondSpriteDelay);
    RandomPointInRing(around, x, y, kRingOuter, kRingInner, world->worldRandom);
    AddSpellSprite(*world, name, around.x, around.y, kThirdSpriteDelay);
  }
  world->tellTutorial(u"spell_casted");
}

// The lingering area works from the library's prototype, not the upgraded
// one the cast used.
void KpSpell::update(float dt) {
  if (!alive) return;
  animationTime += dt;
  const KpProto* spell = world->protos ? world->protos->find(prototypeId) : nullptr;
  if (!spell) {
    LogMissingSpell(prototypeId);
    alive = 0;
    return;
  }
  // For example, with a speed of 3 the spell stays alive until its summed dt reaches 3.0.
  alive = animationTime < spell->speed ? 1 : 0;
  if (!alive || !world->waves) return;
  std::vector<KpEnemy*> inside;
  world->waves->collectEnemiesInRadius(x, y, spell->range, inside);
  for (KpEnemy* unit : inside) {
    if (std::find(hitList.begin(), hitList.end(), unit) != hitList.end()) continue;
    // Here strength is subtracted from health directly, not passed through damage() as in cast.
    unit->health -= spell->strength;
    // The stun lasts the spell's speed and has no tower as its source.
    if (spell->stun) unit->modifiers.push_back(new StunModifier("", 0.0f, spell->speed, nullptr));
    hitList.push_back(unit);
  }
}
