// The player's tower commands of a level run: what they may choose and at
// what price is what the tower menu offers there.

#include <algorithm>
#include <memory>
#include <vector>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpSpot.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/World/KpTower.h"
#include "tests/Support/LevelRun.h"

namespace testing_support {

namespace {

// buildOffers and buildPrice pass a null image, so their list comes from a menu opened on no spot;
// build passes the spot's own image to check the tower is offered there.
std::unique_ptr<KpTowerMenu> BuildMenu(KpFrameEntry* spotImage) {
  auto menu = std::make_unique<KpTowerMenu>();
  menu->openBuildMenu(0, spotImage);
  return menu;
}

// Each query opens a fresh menu and discards it on return, so nothing of the menu outlives the
// call.
std::unique_ptr<KpTowerMenu> TowerMenu(KpTower& tower) {
  auto menu = std::make_unique<KpTowerMenu>();
  menu->openTowerMenu(&tower);
  return menu;
}

// Compares the menu item's own id; the first match wins, null when none matches.
const KpMenuItem* ItemWithId(const KpTowerMenu& menu, int id) {
  const auto found = std::find_if(menu.items.begin(), menu.items.end(),
                                  [id](const std::unique_ptr<KpMenuItem>& item) { return item->id == id; });
  return found == menu.items.end() ? nullptr : found->get();
}

// The upgrade items name their tier by its level id; the run's commands by
// its prototype id.
const KpMenuItem* TierItem(const KpTowerMenu& menu, int tierId) {
  // A menu that did not open as a tower menu offers no tiers, so every tier lookup fails.
  if (menu.kind != KpTowerMenu::kTower) return nullptr;
  const auto found = std::find_if(
      menu.items.begin(), menu.items.end(),
      [tierId](const std::unique_ptr<KpMenuItem>& item) { return item->proto && item->proto->id == tierId; });
  return found == menu.items.end() ? nullptr : found->get();
}

}  // namespace

// Null when the map has no images or the index is outside the spots, so every command below
// answers null, false or 0 for such a spot.
KpFrameEntry* LevelRun::spotImage(int spot) const {
  if (!map_.mapImages) return nullptr;
  const std::vector<KpFrameEntry*>& spots = map_.mapImages->spotFrames();
  return spot >= 0 && spot < static_cast<int>(spots.size()) ? spots[spot] : nullptr;
}

KpTower* LevelRun::towerOn(int spot) const {
  const KpFrameEntry* image = spotImage(spot);
  if (!image) return nullptr;
  // A tower belongs to the spot whose image pointer it holds.
  const auto found = std::find_if(map_.towers.begin(), map_.towers.end(),
                                  [image](const KpTower* tower) { return tower->spot == image; });
  return found == map_.towers.end() ? nullptr : *found;
}

std::vector<LevelRun::Offer> LevelRun::buildOffers() const {
  std::vector<Offer> offers;
  const std::unique_ptr<KpTowerMenu> menu = BuildMenu(nullptr);
  for (const auto& item : menu->items) offers.push_back({item->id, item->price});
  return offers;
}

std::vector<LevelRun::Offer> LevelRun::upgradeOffers(int spot) const {
  std::vector<Offer> offers;
  KpTower* tower = towerOn(spot);
  if (!tower) return offers;
  const std::unique_ptr<KpTowerMenu> menu = TowerMenu(*tower);
  // Items without a prototype are not tiers and are left out.
  if (menu->kind != KpTowerMenu::kTower) return offers;
  for (const auto& item : menu->items)
    if (item->proto) offers.push_back({item->proto->id, item->price});
  return offers;
}

float LevelRun::buildPrice(int towerId) const {
  const std::unique_ptr<KpTowerMenu> menu = BuildMenu(nullptr);
  const KpMenuItem* item = ItemWithId(*menu, towerId);
  return item ? item->price : 0.0f;
}

KpTower* LevelRun::build(int spot, int towerId) {
  KpFrameEntry* image = spotImage(spot);
  // A hidden image or a spot not yet bought refuses the build before any menu is opened.
  if (!image || !image->visible || !image->spot->open) return nullptr;
  // The menu opened on this spot must list the tower, else nothing is built.
  if (!ItemWithId(*BuildMenu(image), towerId)) return nullptr;
  return map_.buildTower(*map_.protos->find(towerId), image);
}

float LevelRun::upgradePrice(int spot, int tierId) const {
  KpTower* tower = towerOn(spot);
  if (!tower) return 0.0f;
  const std::unique_ptr<KpTowerMenu> menu = TowerMenu(*tower);
  const KpMenuItem* item = TierItem(*menu, tierId);
  return item ? item->price : 0.0f;
}

bool LevelRun::upgrade(int spot, int tierId) {
  KpTower* tower = towerOn(spot);
  if (!tower) return false;
  const std::unique_ptr<KpTowerMenu> menu = TowerMenu(*tower);
  const KpMenuItem* item = TierItem(*menu, tierId);
  if (!item) return false;
  // The level-ups start again with the new tier, so they are cleared only
  // once the tier is paid, as the map's menu does.
  tower->upgradeTo(item->id, static_cast<int>(menu->priceOf(item->id)));
  // Success is read back from the tower's tier, the menu's price having been cut to whole money.
  if (tower->tier != item->id) return false;
  // Only reached once the tier changed, so a refused upgrade keeps its level-ups.
  tower->level = 0;
  return true;
}

bool LevelRun::sell(int spot) {
  KpTower* tower = towerOn(spot);
  if (!tower) return false;
  // The spot's image is shown again before the sale, so build's visibility check lets the spot be
  // built on again.
  tower->spot->visible = true;
  map_.sellTower(tower);
  return true;
}

int LevelRun::spotPrice(int spot) const {
  const KpFrameEntry* image = spotImage(spot);
  // A spot not yet bought asks its gold cost; an open spot or a bad index asks 0.
  return image && !image->spot->open ? image->spot->costGold : 0;
}

// The map's buySpot decides and charges; the image passed is null for an index outside the spots.
bool LevelRun::buySpot(int spot) { return map_.buySpot(spotImage(spot)); }

}  // namespace testing_support
