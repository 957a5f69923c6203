/*
 * Helpers that timed effects use to read the world. Each enemy query returns nothing when the
 * world has no waves, and a note kept by each effect limits a data gap to one log line.
 */
#include "Game/World/ModifierWorld.h"

#include <algorithm>

#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWaves.h"
#include "Game/World/KpWorld.h"

const std::vector<KpEnemy*>& LiveEnemies(const KpWorld& world) {
  // This single shared empty list lets a world without waves still return a reference that
  // outlives the call.
  static const std::vector<KpEnemy*> kNone;
  return world.waves ? world.waves->enemies() : kNone;
}

std::vector<KpEnemy*> EnemiesWithin(const KpWorld& world, float x, float y, float diameter) {
  std::vector<KpEnemy*> found;
  if (world.waves) world.waves->collectEnemiesInRadius(x, y, diameter, found);
  return found;
}

bool IsDead(const KpEnemy& unit) { return unit.state == KpEnemy::kDying || unit.state == KpEnemy::kFading; }

float DistanceBetween(const KpEnemy& a, const KpEnemy& b) { return Distance2D(a.x, a.y, b.x, b.y); }

bool HealTenth(KpEnemy& unit) {
  const float maximum = unit.getMaxHealth();
  if (!(unit.health < maximum)) return false;
  // The heal is passed to damage as a negative amount, capped by the missing health. With a
  // maximum of 100 and health 95 it heals 5, not 10.
  unit.damage(-std::min(maximum * 0.1f, maximum - unit.health));
  return true;
}

void MissingDataNote::report(const std::string& what) {
  if (reported_) return;
  reported_ = true;
  QL_LOG(u"A timed effect is skipped: %s\n").AddArg(base::ToWide(what, base::kEncodingUtf8));
}
