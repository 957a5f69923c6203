#pragma once

#include <cstddef>
#include <optional>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTowerMenuLayout.h"
#include "Game/World/KpTower.h"
#include "tests/Support/PointerScenario.h"

namespace testing_support {

// Where a player points to reach a thing of the map: map points become design
// points through the map's scale and offset.
inline DesignPoint DesignOf(const KpMap& map, float mapX, float mapY) {
  return {mapX * map.mapScale + map.mapOffsetX, mapY * map.mapScale + map.mapOffsetY};
}

// The middle of the level's spot of that index, in level file order, where a
// tower built on it also answers.
inline DesignPoint SpotPoint(const KpMap& map, int spot) {
  const KpFrameEntry& entry = *map.mapImages->spotFrames().at(static_cast<std::size_t>(spot));
  return DesignOf(map, entry.x + entry.width * 0.5f, entry.y + entry.height * 0.5f);
}

// Where a tower built on the spot of that index shows, in design units: its
// foot on the plinth, its lantern or barrel above.
struct TowerPlace {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

inline TowerPlace TowerPlaceOf(const KpMap& map, int spot) {
  const DesignPoint centre = SpotPoint(map, spot);
  return {centre.x - KpTower::kShownHalfWidth, centre.y - KpTower::kShownRise, centre.x + KpTower::kShownHalfWidth,
          centre.y + KpTower::kShownFoot};
}

// Where the open tower menu shows its item of that id, laid out as its
// drawing lays it out; none while no menu is open or it offers no such item.
inline std::optional<DesignPoint> MenuItemPoint(const KpMap& map, int id) {
  KpTowerMenu* menu = map.towerMenu.get();
  if (!menu || !menu->isOpen) return std::nullopt;
  menu->layOut();
  for (const auto& item : menu->items) {
    if (item->id != id) continue;
    const MenuPoint place = menu->itemPlace(*item);
    return DesignOf(map, place.x, place.y);
  }
  return std::nullopt;
}

// The item of the tower menu that takes the tower a step further: its
// level-up, else its next tier or, asked for, its furthest at the price of
// the tiers between; none once the tower is all it can be.
inline const KpMenuItem* NextStepItem(const KpTowerMenu& menu, bool furthest) {
  const KpMenuItem* chosen = nullptr;
  for (const auto& item : menu.items) {
    if (!item->proto) continue;
    if (!chosen || (furthest ? item->id > chosen->id : item->id < chosen->id)) chosen = item.get();
  }
  return chosen;
}

}  // namespace testing_support
