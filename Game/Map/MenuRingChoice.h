#pragma once

#include <vector>

#include "Game/Map/KpTowerMenuLayout.h"

// Where a menu's items stand: each item's angle, in the menu's order, and
// the ring's radius as a factor of the menu's own.
struct MenuRing {
  std::vector<float> angles;
  float factor = 1.0f;
};

// The menu's icons and ability marks as they stand on the ring: a piece per
// icon and per mark, each tagged with its item's index.
struct MenuRingPiece {
  MenuBox box;
  int item = 0;
};
std::vector<MenuRingPiece> MenuRingPieces(MenuPoint centre, float radius, const MenuRing& ring,
                                          const std::vector<int>& markCounts);

// The ring for the items around the centre, each with its count of ability
// marks: the given ring when its icons and marks stand clear of the
// keep-out boxes and of one another and cover none of the boxes to avoid;
// else the ring, turned, narrowed or widened, that breaks the fewest of
// those, the keep-out boxes first, and departs least from the given one.
MenuRing ClearestMenuRing(MenuPoint centre, float radius, const MenuRing& given, const std::vector<int>& markCounts,
                          const std::vector<MenuBox>& keepOut, const std::vector<MenuBox>& avoid);
