#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapEffect.h"
#include "Game/OwnedPointers.h"
#include "Game/World/KpParticle.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/ParticleEffect.h"

void KpMap::updateMapEffects(float dt) {
  for (KpMapEffect* effect : mapEffects)
    if (effect->update(dt)) effect->start(fxEmitters);
}

// A particle goes once one of its emitters stops running; a tower whose beam
// it was forgets it.
void KpMap::updateParticles(float dt) {
  DeletePointersIf(particles, [this](KpParticle* particle) {
    if (particle->isRunning()) return false;
    for (KpTower* tower : towers)
      if (tower->beam == particle) tower->beam = nullptr;
    return true;
  });
  for (KpParticle* particle : particles) particle->update(dt);
}

void KpMap::clearLevelEffects() {
  forgetBeams();
  DeleteAllPointersAndFree(particles);
  DeleteAllPointersAndFree(mapEffects);
  if (popups) popups->clear();
  if (waveHints) waveHints->clear();
}

void KpMap::forgetBeams() {
  for (KpTower* tower : towers) tower->beam = nullptr;
}
