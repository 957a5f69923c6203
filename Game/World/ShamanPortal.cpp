/*
 * A summoner's portal, kept as a timed modifier. When it opens, it copies the summoner's wave, its
 * place on the route and where it stands. Every update plays the portal's particle effect. Each
 * apply adds a fresh entry to that wave and spawns the summoned unit from it at the summoner's
 * spot. The missing-data note reports the first failure only.
 */
#include "Game/World/ShamanPortal.h"

#include <vector>

#include "Game/Data/KpProto.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWorld.h"

ShamanPortal::ShamanPortal(KpWorld& world, const KpEnemy& shaman, const KpProto& ammo, float duration)
    : KpModifier("", 0.0f, duration, nullptr),
      wave(shaman.entry ? shaman.entry->wave : nullptr),
      routeIndex(shaman.routeIndex),
      linkPosition(shaman.linkPosition),
      linkLength(shaman.linkLength),
      linkTime(shaman.linkTime),
      spawnPoint(shaman.spawnPoint),
      route(shaman.route),
      lane(shaman.entry ? shaman.entry->y : 0.0f) {
  // The ammo row's speed is used as the period, not as a speed.
  period = ammo.speed;
  x = shaman.x;
  y = shaman.y;
  portal.start(world, ammo.onFire, x, y);
}

void ShamanPortal::update(KpWorld& world, KpEnemy* unit, float dt) {
  portal.update(dt);
  KpModifier::update(world, unit, dt);
}

void ShamanPortal::apply(KpWorld& world, KpEnemy*, float) {
  if (!wave) return;
  // The index is checked before it is read, since it may be negative or past the end of the copied
  // route.
  const bool onRoute = routeIndex >= 0 && static_cast<std::size_t>(routeIndex) < route.size();
  const KpPoint* from = onRoute ? world.findPoint(route[static_cast<std::size_t>(routeIndex)]) : nullptr;
  if (!from) {
    missing_.report("the summoner's route point is not on the map");
    return;
  }
  // The entry is pushed onto the wave before the unit is spawned from it, and it is marked as made
  // during play.
  auto* entry = new KpWaveEntry(wave);
  entry->unitId = kSummonedUnit;
  entry->upgrade = 1;
  entry->x = KpWaveEntry::kMadeAtRunTime;
  entry->y = lane;
  entry->spawned = true;
  wave->entries.push_back(entry);
  KpEnemy* summoned = world.spawnUnit(entry, from);
  if (!summoned) {
    // Nothing stands for the entry, so it must not keep its wave waiting.
    std::erase(wave->entries, entry);
    delete entry;
    missing_.report("the summoned unit cannot be spawned");
    return;
  }
  // The summoned unit takes the summoner's route, link progress and spawn point, so it carries on
  // from the portal rather than from the route's start.
  summoned->tier = 0;
  summoned->route = route;
  summoned->routeIndex = routeIndex;
  summoned->linkPosition = linkPosition;
  summoned->linkLength = linkLength;
  summoned->linkTime = linkTime;
  summoned->spawnPoint = spawnPoint;
  summoned->x = summoned->shownX = x;
  summoned->y = summoned->shownY = y;
}
