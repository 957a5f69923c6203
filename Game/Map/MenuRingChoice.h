#pragma once

#include <optional>
#include <vector>

#include "Game/Map/KpTowerMenuLayout.h"
#include "Game/Map/MenuPricePlaces.h"

// Where a menu's items stand: each item's angle, in the menu's order, and
// the ring's radius as a factor of the menu's own.
struct MenuRing {
  std::vector<float> angles;
  float factor = 1.0f;
};

// What the layout needs of an item: half the size of its icon and of each
// of its ability marks as they are drawn, and its price; no glyphs for an
// item without a price.
struct MenuRingItem {
  MenuPoint iconHalf;
  std::vector<MenuPoint> markHalves;
  MenuPriceShape price;
};

// An icon or ability mark of the menu as it stands on the ring, tagged with
// its item's index.
struct MenuRingPiece {
  MenuBox box;
  int item = 0;
};
// The icon and marks of the item at that angle and distance from the centre.
void AddItemPieces(MenuPoint centre, float distance, float angle, const MenuRingItem& item, int index,
                   std::vector<MenuRingPiece>& pieces);

// What a menu stands among, in map units.
struct MenuSurroundings {
  // Past the design area's edges and over the HUD's rows: never covered.
  std::vector<MenuBox> keepOut;
  // Its own tower, all of what it draws: the ring widens to clear it.
  std::optional<MenuBox> ownTower;
  // The other towers, all of what each draws, and the plinths: covered only
  // where no ring the menu may take at its radius keeps off them.
  std::vector<MenuBox> neighbours;
};

// The layout of a menu: its ring, each price's place from its icon's centre
// (none for an item without a price), what the menu covers with its icons,
// marks and prices, from its centre, and what it could not keep to.
struct MenuLayout {
  MenuRing ring;
  std::vector<MenuPoint> priceOffsets;
  MenuBox footprint;
  // Pieces over the keep-out boxes, over its own tower or over one another,
  // and prices with no place on their ray: none where any ring keeps clear.
  int broken = 0;
  // Neighbours the menu covers.
  int neighboursCovered = 0;
};

// The ring of the items around the centre: the given one where it keeps
// every rule, else the ring nearest it that keeps them, turned round the
// centre or spread over an arc of its own. The ring keeps the menu's
// radius unless no ring there clears its own tower; then it widens only as
// far as the first radius where one does. Among the rings at the radius,
// those that cover no neighbour come first, then those nearest the given
// one. Each price stands outward on its icon's ray as PriceOffset places
// it, leaning off the ray only as far as it must to keep clear. The layout
// depends on nothing else: the same menu in the same place is laid out the
// same way every time.
MenuLayout ClearestMenuLayout(MenuPoint centre, float radius, const MenuRing& given,
                              const std::vector<MenuRingItem>& items, const MenuSurroundings& around);
