/*
 * Reloads the prototype sheets into the map's library, creating it once, then resets workshop
 * steps, setup table, sell factor and starting gems.
 */
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/PrototypeSheets.h"
#include "Game/Data/TowerWorkshopSteps.h"
#include "Game/Map/KpMap.h"

void KpMap::loadSheets() {
  if (!protos) protos = std::make_unique<KpProtoLibrary>();
  LoadPrototypeSheets(*protos, GameProtoReading(nullptr));
  workshopSteps_->clear();
  setupTable.load();
  sellFactor = 0.5f;
  startGems = 0;
}
