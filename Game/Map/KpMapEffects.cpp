/*
 * Advances every decoration point's timer and starts the effects that fire.
 */
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapEffect.h"

void KpMap::updateMapEffects(float dt) {
  for (KpMapEffect* effect : mapEffects)
    if (effect->update(dt)) effect->start(fxEmitters);
}
