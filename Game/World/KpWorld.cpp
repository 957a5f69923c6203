#include "Game/World/KpWorld.h"

#include <cstddef>

#include "Core/Base/OwnedPointers.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Routes/KpRouteBuilder.h"
#include "Game/Routes/RouteWalk.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpModifier.h"
#include "Game/World/KpParticle.h"
#include "Game/World/KpPickups.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaves.h"
#include "Game/World/ParticleEffect.h"
#include "Game/World/WaveWorld.h"
#include "Game/World/WorldClock.h"

namespace {

// Gems on the map play faster than the world.
constexpr float kPickupSpeedFactor = 1.5f;

}  // namespace

KpWorld::KpWorld()
    : protos(std::make_unique<KpProtoLibrary>()),
      routeBuilder(std::make_unique<KpRouteBuilder>()),
      wallet(std::make_unique<KpWallet>()),
      waves(std::make_unique<KpWaves>(MakeWorldWaveEvents(*this))),
      bullets(std::make_unique<KpBulletList>(*this)) {}

// What points at the level's objects goes before them.
KpWorld::~KpWorld() {
  routeBuilder->clear();
  areaEffects.clear();
  towers.clear();
  DeleteAllPointersAndFree(gemPickups);
  forgetBeams();
  particles.clear();
  popups.reset();
  waveHints.reset();
  DeleteAllPointersAndFree(effectSprites);
  bullets.reset();
  waves.reset();
  routeMap.clear();
  protos.reset();
  DeleteAllPointersAndFree(hitEmitters);
  DeleteAllPointersAndFree(fxEmitters);
  for (std::vector<KpFrameEntry*>& queue : drawQueues) DeleteAllPointersAndFree(queue);
}

void KpWorld::startWorld(std::uint32_t seed) {
  worldSteps_ = 0;
  gameTime = 0.0f;
  worldRandom.Seed(seed);
}

void KpWorld::clearLevel() {
  routeBuilder->clear();
  areaEffects.clear();
  towers.clear();
  DeleteAllPointersAndFree(effectSprites);
  forgetBeams();
  particles.clear();
  if (popups) popups->clear();
  if (waveHints) waveHints->clear();
  DeleteAllPointersAndFree(hitEmitters);
  DeleteAllPointersAndFree(fxEmitters);
  bullets->clear();
  waves->unload();
  routeMap.clear();
}

void KpWorld::stepWorld() {
  if (beforeWorldStep) beforeWorldStep();
  startWaitingLessons();
  constexpr float kStep = WorldClock::kStep;
  UpdatePickups(gemPickups, kStep * kPickupSpeedFactor);
  updateParticles(kStep);
  updateWorld(kStep);
  gameTime = WorldClock::timeOf(++worldSteps_);
}

// Boosts are given anew every step: the areas and the towers' auras add
// them to the towers' bonus prototypes before the towers act. Lists are
// walked by index and their size read again, since towers, units and areas
// may add to them as they run.
void KpWorld::updateWorld(float step) {
  for (KpTower* tower : towers) {
    if (tower->bonus) tower->bonus->clearBoostValues();
    tower->boosted = false;
  }
  for (std::size_t i = 0; i < areaEffects.size(); ++i) areaEffects[i]->update(*this, nullptr, step);
  for (std::size_t i = 0; i < towers.size(); ++i) {
    KpTower* tower = towers[i];
    applyUpgrades(*tower);
    tower->update(step);
  }
  waves->updateModifiers(*this, step);
  for (std::size_t i = 0; i < waves->enemies().size(); ++i) waves->enemies()[i]->update(step);
  bullets->update(step);
  areaEffects.eraseIf([](const KpModifier* area) { return !area->active; });
  waves->update(step);
  for (KpEnemy* unit : waves->enemies()) unit->speedReduction = 0.0f;
}

// A particle goes once one of its emitters stops running; a tower whose beam
// it was forgets it.
void KpWorld::updateParticles(float dt) {
  particles.eraseIf([this](KpParticle* particle) {
    if (particle->isRunning()) return false;
    for (KpTower* tower : towers)
      if (tower->beam == particle) tower->beam = nullptr;
    return true;
  });
  for (KpParticle* particle : particles) particle->update(dt);
}

void KpWorld::forgetBeams() {
  for (KpTower* tower : towers) tower->beam = nullptr;
}

std::unique_ptr<KpProto> KpWorld::upgradedProto(int id) const {
  const KpProto* proto = protos ? protos->find(id) : nullptr;
  if (!proto) return nullptr;
  auto copy = std::make_unique<KpProto>();
  copy->copyFrom(*proto);
  return copy;
}

float KpWorld::getDifficultyHealthFactor() const {
  switch (difficultyMode) {
    // Easy is for a player who knows no build order: at 0.9 of the health
    // one group of 2-4's drakes took 15 of such a player's 19 lives.
    case 0: return -0.4f;
    case 2: return 0.1f;
    default: return 0.0f;
  }
}

float KpWorld::advanceOnRoute(const LaneRoute& route, float t, float distance) const {
  return AdvanceOnRoute(route, t, distance);
}

CurvePoint KpWorld::routePointAt(const LaneRoute& route, float t) const { return RoutePointAt(route, t); }
