#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Game/Map/KpTowerMenuLayout.h"
#include "Game/Map/MenuPricePlaces.h"

// What the layout needs of an item: half the size of its icon and of each
// of its ability marks as they are drawn, and its price; no glyphs for an
// item without a price.
struct MenuRingItem {
  MenuPoint iconHalf;
  std::vector<MenuPoint> markHalves;
  MenuPriceShape price;
};

// Where a menu's items stand: each item's angle, in the menu's order, and
// their distance from the centre.
struct MenuRing {
  std::vector<float> angles;
  float radius = 0.0f;
};

// The ring the items take, each price's place from its icon's centre (none
// for an item without a price), and what the menu covers with its icons,
// marks and price plates, from its centre.
struct MenuLayout {
  MenuRing ring;
  std::vector<MenuPoint> priceOffsets;
  MenuBox footprint;
};

// A ring widens by these steps where its items cannot keep clear at its
// own radius: at most 1.6 times it, so it still reads as a ring round its
// tower.
inline constexpr float kRingWidenings[] = {1.0f, 1.2f, 1.4f, 1.6f};

// The given ring where every icon, mark and price plate keeps off the
// keep-out boxes and off every other item's; else, at the first widening
// where they do, the sale (when the menu has one) at the clear direction
// nearest straight down and the other items, in the order of their given
// angles round the ring from the sale, spread evenly over the directions,
// in steps of 5 degrees, where they keep clear. Each price stands outward
// from its icon on the ray through it, or at the first lean off the ray
// that keeps it clear (PriceOffset). The same menu in the same place is laid
// out the same way every time.
MenuLayout KeptClearLayout(MenuPoint centre, const MenuRing& given, std::optional<std::size_t> sale,
                           const std::vector<MenuRingItem>& items, const std::vector<MenuBox>& keepOut);
