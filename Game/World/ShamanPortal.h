#pragma once

#include <vector>

#include "Game/World/HeldParticleEffect.h"
#include "Game/World/KpModifier.h"
#include "Game/World/ModifierWorld.h"

struct KpPoint;
class KpProto;
class KpWaveProto;

// A portal a summoner opened on the map: once per period while it lasts, a
// new enemy of the summoner's wave steps out where the summoner stood when
// it opened the portal, on the same route and lane.
class ShamanPortal : public KpModifier {
 public:
  // The unit id that comes out of a portal.
  static constexpr int kSummonedUnit = 0;

  // ammo is the summoner's "ammoid" prototype: its speed is the period, its
  // "onFire" the portal's particle effect.
  ShamanPortal(KpWorld& world, const KpEnemy& shaman, const KpProto& ammo, float duration);

  void update(KpWorld& world, KpEnemy* unit, float dt) override;
  void apply(KpWorld& world, KpEnemy* unit, float dt) override;

  // Not owned: the waves live for the whole level, as the portal does.
  KpWaveProto* wave;
  int routeIndex;
  float linkPosition;
  float linkLength;
  float linkTime;
  const KpPoint* spawnPoint;
  std::vector<int> route;
  float lane;
  HeldParticleEffect portal;

 private:
  MissingDataNote missing_;
};
