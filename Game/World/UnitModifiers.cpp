/*
 * Implements the effects a shot leaves on an enemy: poison damage with a small sprite at each run,
 * a slow and a stop set through speedReduction from the base speed, and a hold that ends in a
 * teleport. HoldAndTeleport moves kind from holding to teleporting to arrived. update keeps it
 * alive one run past the expired hold, so that apply calls teleport, which restarts a short timer
 * while the portals play out.
 */
#include "Game/World/UnitModifiers.h"

#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpProto.h"
#include "Game/Routes/KpPoint.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWorld.h"

namespace {

// Raises the unit's portal above the enemy's position.
constexpr float kPortalLift = 15.0f;
// Seconds before the end of the hold at which each portal opens.
constexpr float kStartPortalLead = 1.0f;
constexpr float kUnitPortalLead = 2.0f;

}  // namespace

float BaseSpeedOf(const KpEnemy& unit, MissingDataNote& missing) {
  const KpProto* base = unit.getBaseProto();
  if (base) return base->speed;
  missing.report("the enemy's base prototype is not in the sheets");
  return 0.0f;
}

DotModifier::DotModifier(std::string name, float value, float duration, float runEvery, KpTower* source)
    : KpModifier(std::move(name), value, duration, source) {
  period = runEvery;
}

void DotModifier::apply(KpWorld& world, KpEnemy* unit, float) {
  if (!unit) return;
  // The full value is dealt at each run of the period; dt is not used.
  unit->damage(value);
  auto* sprite = new KpAnimatedSprite(u"kp/mob_dot");
  sprite->x = unit->x;
  sprite->y = unit->y;
  world.effectSprites.push_back(sprite);
}

StunModifier::StunModifier(std::string name, float value, float duration, KpTower* source)
    : KpModifier(std::move(name), value, duration, source) {}

void StunModifier::apply(KpWorld& /*world*/, KpEnemy* unit, float) {
  // Half the base speed, e.g. 60 gives a reduction of 30; a missing base prototype gives 0 and a
  // note.
  if (unit) unit->speedReduction = BaseSpeedOf(*unit, missing_) * 0.5f;
}

HoldModifier::HoldModifier(std::string name, float value, float duration, KpTower* source)
    : KpModifier(std::move(name), value, duration, source) {}

void HoldModifier::apply(KpWorld& /*world*/, KpEnemy* unit, float) {
  if (unit) unit->speedReduction = BaseSpeedOf(*unit, missing_);
}

HoldAndTeleport::HoldAndTeleport(std::string name, float value, float duration, KpTower* source)
    : KpModifier(std::move(name), value, duration, source) {}

void HoldAndTeleport::update(KpWorld& world, KpEnemy* unit, float dt) {
  startPortal.update(dt);
  unitPortal.update(dt);
  KpModifier::update(world, unit, dt);
  // The base update ended the hold, so the effect is made active again in the teleport phase and
  // the next apply moves the unit.
  if (!active && kind == kHolding) {
    active = true;
    kind = kTeleporting;
  }
}

void HoldAndTeleport::apply(KpWorld& world, KpEnemy* unit, float) {
  // A unit that is dying or fading is neither held nor sent back to walk.
  if (!unit || IsDead(*unit)) return;
  openPortals(world, *unit);
  if (kind == kHolding)
    unit->speedReduction = BaseSpeedOf(*unit, missing_);
  else if (kind == kTeleporting)
    teleport(world, *unit);
}

void HoldAndTeleport::openPortals(KpWorld& world, const KpEnemy& unit) {
  const float left = duration - elapsed;
  // E.g. a 3 s hold opens the unit's portal after 1 s and the start portal after 2 s; tried()
  // limits each portal to one attempt.
  if (left < kStartPortalLead && !startPortal.tried()) {
    const KpPoint* start = unit.route.empty() ? nullptr : world.findPoint(unit.route.front());
    if (start)
      startPortal.start(world, "portal_1", start->x, start->y);
    else
      missing_.report("the teleported enemy's route has no start point");
  }
  if (left < kUnitPortalLead && !unitPortal.tried()) unitPortal.start(world, "portal_1", unit.x, unit.y - kPortalLift);
}

void HoldAndTeleport::teleport(KpWorld& world, KpEnemy& unit) {
  // The arrived phase lasts kAfterTeleport seconds more so the portals stay open; once it expires,
  // update does not revive it because kind is no longer holding.
  kind = kArrived;
  elapsed = 0.0f;
  duration = kAfterTeleport;
  unitPortal.release();
  // A unit goes home once: when a shot of another tower sent it home while
  // this one held it, it walks on from where it stands.
  if (unit.sentHome) {
    unit.state = KpEnemy::kWalking;
    return;
  }
  unit.sentHome = true;
  // Route progress restarts from the route's first point.
  unit.routeIndex = 0;
  unit.linkTime = 0.0f;
  unit.linkPosition = 0.0f;
  w4::SoundTags::Instance()->Play(u"teleportEnemy");
  if (source) source->clearTarget();
  const KpPoint* start = unit.route.empty() ? nullptr : world.findPoint(unit.route[0]);
  if (start) unit.spawnPoint = start;
  StartHitEffect(world, "blow_bub", unit.x, unit.y);
  const KpProto* proto = unit.getTierProto();
  // Only units whose prototype is missing or not straight get the first link's length and are set
  // walking here.
  if (!proto || !proto->straight) {
    const KpPoint* next = unit.route.size() > 1 ? world.findPoint(unit.route[1]) : nullptr;
    const KpLink* link = start && next ? world.findLink(*start, *next) : nullptr;
    if (link)
      unit.linkLength = world.linkLength(link);
    else
      missing_.report("the teleported enemy's route has no first link");
    unit.state = KpEnemy::kWalking;
  }
}
