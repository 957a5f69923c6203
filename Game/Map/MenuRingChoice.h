#pragma once

#include <optional>
#include <vector>

#include "Game/Map/KpTowerMenuLayout.h"

// Where a menu's items stand: each item's angle, in the menu's order, and
// the ring's radius as a factor of the menu's own.
struct MenuRing {
  std::vector<float> angles;
  float factor = 1.0f;
};

// What the layout needs of an item: its count of ability marks, and half the
// width and height of its price; none for an item without a price.
struct MenuRingItem {
  int marks = 0;
  std::optional<MenuPoint> priceHalfSize;
};

// The menu's icons and ability marks as they stand on the ring: a piece per
// icon and per mark, each tagged with its item's index.
struct MenuRingPiece {
  MenuBox box;
  int item = 0;
};
std::vector<MenuRingPiece> MenuRingPieces(MenuPoint centre, float radius, const MenuRing& ring,
                                          const std::vector<MenuRingItem>& items);

// A ring, each price's place from its icon (none for an item without a
// price), and what the menu covers with its icons, marks and prices, in map
// units from its centre.
struct MenuLayout {
  MenuRing ring;
  std::vector<MenuPoint> priceOffsets;
  MenuBox footprint;
};

// The layout of the items around the centre: the given ring with each price
// beside its own icon when all of it stands clear of the keep-out boxes and
// of itself; else the ring, turned, widened or reshaped, that breaks least of
// that and departs least from the given one. A ring as near the given one
// as another is preferred where it keeps off the boxes to avoid; a ring
// further away never is, so that a menu stays round its own tower. The
// layout depends on nothing else: the same menu in the same place is laid
// out the same way every time.
MenuLayout ClearestMenuLayout(MenuPoint centre, float radius, const MenuRing& given,
                              const std::vector<MenuRingItem>& items, const std::vector<MenuBox>& keepOut,
                              const std::vector<MenuBox>& avoid);
