#include "Game/Map/MenuItemPictures.h"

#include <memory>
#include <string>

#include "Game/Data/KpProto.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"

namespace {

// A tier's badge by its stars: one star the second tier's, two the third's.
render::Image* TierBadge(const KpMap& map, int stars) {
  if (stars == 1) return map.level2Icon;
  if (stars == 2) return map.level3Icon;
  return nullptr;
}

// The star badge of a tier, the tower's own icon, the buy and sell
// pictures, or the top tier's badge on the mark of a tower that has reached
// it.
render::Image* FaceIcon(const KpMap& map, const KpTowerMenu& menu, const KpMenuItem& item) {
  if (!item.proto && item.id == KpTowerMenu::kMaxedId) return map.levelIcons.back();
  if (!item.proto) return menu.kind == KpTowerMenu::kBuySpot ? map.buyIcon : map.sellIcon;
  if (render::Image* badge = TierBadge(map, item.proto->stars)) return badge;
  const auto icon = map.towerIcons.find(item.proto->id);
  return icon == map.towerIcons.end() ? nullptr : icon->second;
}

}  // namespace

MenuItemPictures ItemPictures(const KpMap& map, const KpTowerMenu& menu, const KpMenuItem& item) {
  MenuItemPictures pictures;
  pictures.face = FaceIcon(map, menu, item);
  if (item.proto) {
    for (const std::string& addon : item.proto->addons) {
      const char* key = AbilityIconKey(addon);
      if (!key) continue;
      const auto icon = map.abilityIcons.find(key);
      pictures.marks.push_back(icon == map.abilityIcons.end() ? nullptr : icon->second);
    }
  }
  for (const int stars : item.tiersOnTheWay) pictures.tiersOnTheWay.push_back(TierBadge(map, stars));
  return pictures;
}

MenuBadgePlace TierOnTheWayPlace(int index, int count, float iconHalfWidth, float iconHalfHeight, float badgeHalf,
                                 bool marksAbove) {
  const float reach = iconHalfWidth - badgeHalf;
  const float step = count > 1 ? 2.0f * reach / static_cast<float>(count - 1) : 0.0f;
  const float edge = iconHalfHeight - badgeHalf;
  return {-reach + static_cast<float>(index) * step, marksAbove ? edge : -edge};
}
