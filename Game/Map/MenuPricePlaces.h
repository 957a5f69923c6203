#pragma once

#include <vector>

#include "Game/Map/MenuRingChoice.h"

// Where the prices of a ring stand: each beside its own icon, nearer it than
// any other icon, clear of the keep-out boxes, of every icon and mark, of
// the ring's centre, where a press means the spot or tower, and of one
// another; touching its icon where it can, else a step further out;
// above its icon where there is room, else turned round it, first away from
// the ring's centre; off the boxes to avoid where a place as near allows.
struct MenuPrices {
  // From each item's icon; none for an item without a price.
  std::vector<MenuPoint> offsets;
  // Each placed price, in map units.
  std::vector<MenuBox> boxes;
  // Prices that found no such place: each stands above its icon, over what
  // is there.
  int unplaced = 0;
  // Prices a step out from their icon, and prices under it.
  int stepsOut = 0;
  int under = 0;
};
MenuPrices PlaceMenuPrices(MenuPoint centre, float radius, const MenuRing& ring, const std::vector<MenuRingItem>& items,
                           const std::vector<MenuRingPiece>& pieces, const std::vector<MenuBox>& keepOut,
                           const std::vector<MenuBox>& avoid);
