/*
 * Brings wave units onto the map and takes them off it. spawnUnit has the waves append the unit
 * first, then gives it abilities from its tier prototype and a route: a two-point route for a
 * straight walker, or else the path the route map finds from the spawn point to the goal.
 * spawnSummoned adds run-time entries to the carrier's wave and places passengers where the
 * carrier stands on its route. onUnitReachedBase charges life at most once per unit, and
 * onUnitRemoved clears the selection, shot, tower and beam references to a unit.
 */
#include <algorithm>

#include "Core/Base/LogMessage.h"
#include "Core/Base/MathRandom.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Routes/KpPoint.h"
#include "Game/World/AbilityModifiers.h"
#include "Game/World/HeldParticleEffect.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpParticle.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"
#include "Game/World/ParticleEffect.h"

namespace {

// Passengers leave a carrier spread over this share of its link, just behind
// it.
constexpr float kPassengerSpacing = 0.1f;
// Caps where the first passenger may start. Later passengers step past it by kPassengerSpacing
// each.
constexpr float kLastPassengerStart = 0.85f;

template <class Ability>
void AddAbility(KpEnemy& unit, float period) {
  auto* ability = new Ability("", 0.0f, KpModifier::kUnlimited, nullptr);
  ability->period = period;
  unit.modifiers.push_back(ability);
}

// The unit's abilities, each unlimited and run once per cooldown; a shaman's
// first portal opens at a time of its own, so that shamans of one wave do
// not summon together.
void AddAbilities(KpEnemy& unit, const KpProto& proto, math::RandomSequence& random) {
  if (proto.hasteBuff) AddAbility<HasteAreaModifier>(unit, proto.cooldown);
  if (proto.invisibleArea) AddAbility<InvisibleAreaModifier>(unit, proto.cooldown);
  if (proto.invisible) AddAbility<InvisibleModifier>(unit, proto.cooldown);
  if (proto.regen) AddAbility<RegenModifier>(unit, proto.cooldown);
  if (proto.healer) AddAbility<HealerModifier>(unit, proto.cooldown);
  // The random draw comes from the world's seeded sequence, so a level started with the same seed
  // gives its shamans the same first periods.
  if (proto.summon) AddAbility<ShamanModifier>(unit, proto.cooldown * (1.0f + random.Next()));
}

}  // namespace

KpEnemy* KpWorld::spawnUnit(KpWaveEntry* entry, const KpPoint* spawnPoint) {
  // The unit joins the live list before any check below, so a unit left without a route still goes
  // through the waves' removal.
  KpEnemy* unit = waves->addEnemy(entry, spawnPoint);
  const KpProto* proto = unit->getTierProto();
  // A unit without its prototype leaves play at its first update.
  if (!proto) return unit;
  AddAbilities(*unit, *proto, worldRandom);
  const KpPoint* goal = findGoalPoint();
  if (!spawnPoint || !goal) {
    QL_LOG(u"A unit %d spawns without a spawn point or a goal; it leaves play\n").AddArg(proto->id);
    return unit;
  }
  // A straight walker's route is only the spawn and goal ids. It starts on the spawn point and
  // gets no link length here.
  if (proto->straight) {
    unit->route = {spawnPoint->id, goal->id};
    unit->x = unit->shownX = spawnPoint->x;
    unit->y = unit->shownY = spawnPoint->y;
    return unit;
  }
  unit->route = findPath(*spawnPoint, *goal);
  // With fewer than two points there is no link to walk.
  if (unit->route.size() < 2) {
    QL_LOG(u"No route leads from point %d to the goal; its unit %d leaves play\n")
        .AddArg(spawnPoint->id)
        .AddArg(proto->id);
    return unit;
  }
  // The link length is measured only after the route is set, because the current link is read from
  // the route.
  unit->linkLength = linkLength(CurrentLinkOf(*unit, *this));
  unit->updateUpperLevel();
  return unit;
}

void KpWorld::spawnSummoned(KpEnemy& carrier, int count) {
  KpWaveProto* wave = carrier.entry ? carrier.entry->wave : nullptr;
  // Passenger entries live in a wave, so a carrier without an entry or a wave summons none.
  if (!wave) return;
  const KpPoint* at = UnitRoutePoint(carrier, *this, 0);
  // Carrier at 0.5 with 3 passengers: first start 0.4, so they stand at 0.4, 0.5 and 0.6. Carrier
  // at 0.05: the start clamps to 0, giving 0, 0.1 and 0.2.
  const float firstStart = std::clamp(carrier.linkPosition - kPassengerSpacing, 0.0f, kLastPassengerStart);
  for (int n = 0; n < count; ++n) {
    auto* entry = new KpWaveEntry(wave);
    entry->unitId = KpEnemy::kPassengerUnitId;
    entry->upgrade = carrier.tier + 1;
    entry->x = KpWaveEntry::kMadeAtRunTime;
    entry->y = carrier.entry->y;
    // The entry is marked spawned because this loop spawns its unit. The wave's schedule must not
    // spawn it again.
    entry->spawned = true;
    wave->entries.push_back(entry);
    KpEnemy* passenger = spawnUnit(entry, at);
    // These lines overwrite the route spawnUnit built from the carrier's point, so the passenger
    // carries on along the carrier's own route, link and timing.
    passenger->route = carrier.route;
    passenger->routeIndex = carrier.routeIndex;
    passenger->spawnPoint = carrier.spawnPoint;
    passenger->linkLength = carrier.linkLength;
    passenger->linkTime = carrier.linkTime;
    passenger->x = passenger->shownX = carrier.x;
    passenger->y = passenger->shownY = carrier.y;
    passenger->linkPosition = firstStart + kPassengerSpacing * static_cast<float>(n);
  }
}

void KpWorld::onUnitReachedBase(KpEnemy* unit) {
  // A unit costs life once, however often it is found at the goal.
  if (!unit || unit->reachedBase) return;
  // Damage comes from the library's prototype of the entry's unit id, not from the tier prototype.
  // With no library, entry or prototype, the damage is 0, yet the unit still escapes and counts as
  // leaked.
  const KpProto* proto = protos && unit->entry ? protos->find(unit->entry->unitId) : nullptr;
  const float damage = proto ? proto->strength : 0.0f;
  unit->inPlay = 0;
  unit->reachedBase = true;
  if (unit->entry) unit->entry->setState(KpWaveEntry::kEscaped);
  StartHitEffect(*this, "damage_h", unit->x, unit->y);
  if (wallet) {
    wallet->leakedCount = AddClamped(wallet->leakedCount, 1);
    wallet->leakDamage = AddClamped(wallet->leakDamage, TruncateToInt(damage));
  }
  // A level already out of life, lost or waiting on the offer, loses no more.
  if (life == 0.0f) return;
  life -= damage;
  // The negated test also turns NaN into 0. Example: life 5 and damage 7 gives -2, which becomes
  // 0, and the next unit at the goal returns above.
  if (!(life > 0.0f)) life = 0.0f;
  onLifeLost();
}

void KpWorld::onUnitRemoved(KpEnemy* unit) {
  if (selectedUnit == unit) selectedUnit = nullptr;
  if (bullets) bullets->forgetEnemy(unit);
  for (KpTower* tower : towers)
    if (tower->target == unit) tower->clearTarget();
  for (KpParticle* particle : particles)
    if (auto* beam = dynamic_cast<KpBeamParticle*>(particle); beam && beam->target == unit) beam->target = nullptr;
}
