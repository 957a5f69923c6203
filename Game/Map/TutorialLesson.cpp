/*
 * Works out what a tutorial page's arrow points at on the map, and what it must keep clear of
 * there. LessonTarget first asks LessonItem for an item of an open menu. Failing that, it falls
 * back by arrow kind: to the lesson's plinth from LessonPlinth, to the nearest tower whose
 * cheapest improvement the money pays, or to the first wave hint. LessonKeepClear builds its boxes
 * from the same open menu and the same item, so the arrow avoids what surrounds the item it points
 * at. Everything here only reads the map and keeps no state of its own.
 */
#include "Game/Map/TutorialLesson.h"

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpSpot.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaveHints.h"

namespace {

// LessonArrowNamed searches these pairs in order; a name not listed reads as kFixed.
constexpr std::pair<std::string_view, LessonArrow> kArrowNames[] = {
    {"plinth", LessonArrow::kPlinth},        {"plinth_menu", LessonArrow::kPlinthMenu}, {"tower", LessonArrow::kTower},
    {"tower_menu", LessonArrow::kTowerMenu}, {"wave", LessonArrow::kWaveFace},
};

// An arrow points at the middle of what shows of a tower.
constexpr float kTowerMiddleRise = (KpTower::kShownRise - KpTower::kShownFoot) * 0.5f;

// For example, x 100 and width 40 give a centre x of 120.
MenuPoint CentreOf(const KpFrameEntry& entry) { return {entry.x + entry.width * 0.5f, entry.y + entry.height * 0.5f}; }

// Squared distances are enough for choosing the nearest, so no square root is taken.
float DistanceSquared(MenuPoint a, MenuPoint b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// The candidate nearest the point; the first one without a point.
template <class Candidates, class Place>
auto Nearest(const Candidates& candidates, std::optional<MenuPoint> near, Place place) ->
    typename Candidates::value_type {
  // Null candidates are skipped. Without a point every distance is 0, and since an equal distance
  // never replaces the best, the first non-null candidate wins. With a point, distances 9, 4, 4
  // pick the second candidate.
  typename Candidates::value_type best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& candidate : candidates) {
    if (!candidate) continue;
    const float distance = near ? DistanceSquared(place(*candidate), *near) : 0.0f;
    if (best && distance >= bestDistance) continue;
    best = candidate;
    bestDistance = distance;
  }
  return best;
}

// A free plinth: for a lesson on buying, one still for sale; for one on
// building, one bought, or the one the lesson names, which the player may
// be buying for it.
bool Takes(const KpFrameEntry& plinth, const LessonNeeds& needs, const KpFrameEntry* named) {
  // A hidden plinth, or one without a spot, never takes a lesson.
  if (!plinth.visible || !plinth.spot) return false;
  if (needs.plinthForSale) return !plinth.spot->open;
  // The named plinth is let through even while still for sale, so a building lesson keeps pointing
  // at it while the player buys it.
  return plinth.spot->open || &plinth == named;
}

KpFrameEntry* Named(const KpMap& map, int spot) {
  // For example, spot 7 looks for the frame named "#7".
  const base::WString name = u"#" + base::ToWide(std::to_string(spot), base::kEncodingUtf8);
  for (KpFrameEntry* entry : map.mapImages->spotFrames())
    if (entry->name == name) return entry;
  return nullptr;
}

KpTower* LessonTower(const KpMap& map, const LessonNeeds& needs) {
  std::vector<KpTower*> learnable;
  // Only towers whose cheapest improvement the money pays are candidates.
  for (KpTower* tower : map.towers)
    if (CanLearnOn(*tower, needs.money)) learnable.push_back(tower);
  return Nearest(learnable, needs.drawnAt, [](const KpTower& tower) { return MenuPoint{tower.x, tower.y}; });
}

// The menu from its opening to its closing.
const KpTowerMenu* OpenMenu(const KpMap& map) {
  const KpTowerMenu* menu = map.towerMenu.get();
  // A menu that is closing counts as closed, so the arrow goes back to the plinth or tower as soon
  // as the ring starts to close.
  return menu && menu->isOpen && menu->phase != KpTowerMenu::kClosing ? menu : nullptr;
}

// Where the item stands once the menu is open.
MenuPoint RestingPlace(const KpTowerMenu& menu, const KpMenuItem& item) {
  // The item's angle at the ring's radius.
  return PointOnMenuRing(menu.centreX, menu.centreY, item.angle, menu.ringRadius());
}

// Of the open menu of a tower the lesson can be about, the cheapest
// improvement.
const KpMenuItem* CheapestGrowth(const KpTowerMenu& menu, int money) {
  const KpMenuItem* cheapest = nullptr;
  for (const auto& item : menu.items) {
    // The sell item never counts, nor does an item the money cannot pay. On a tie the first item
    // stays.
    if (item->id == KpTowerMenu::kSellId || menu.coinsAsked(*item) > money) continue;
    if (!cheapest || menu.coinsAsked(*item) < menu.coinsAsked(*cheapest)) cheapest = item.get();
  }
  return cheapest;
}

// The item of the open menu a lesson on a menu points at: on its plinth's
// ring the first build the money pays, on a tower's the cheapest
// improvement; none while no such menu is open.
const KpMenuItem* LessonItem(const KpMap& map, const LessonNeeds& needs) {
  const KpTowerMenu* menu = OpenMenu(map);
  if (!menu) return nullptr;
  // The menu counts only when it is a build menu on the lesson's own plinth. The item chosen is
  // the first in the menu's order that the money pays, not the cheapest.
  if (needs.arrow == LessonArrow::kPlinthMenu && menu->kind == KpTowerMenu::kBuild && menu->spotEntry &&
      menu->spotEntry == LessonPlinth(map, needs)) {
    for (const auto& item : menu->items)
      if (menu->coinsAsked(*item) <= needs.money) return item.get();
  }
  // A plinth lesson whose plinth menu has no item the money pays falls through to here, fails this
  // test and gets no item.
  if (needs.arrow == LessonArrow::kTowerMenu && menu->tower && CanLearnOn(*menu->tower, needs.money))
    return CheapestGrowth(*menu, needs.money);
  return nullptr;
}

std::optional<MenuPoint> PlinthTarget(const KpMap& map, const LessonNeeds& needs) {
  const KpFrameEntry* plinth = LessonPlinth(map, needs);
  if (!plinth) return std::nullopt;
  return CentreOf(*plinth);
}

std::optional<MenuPoint> TowerTarget(const KpMap& map, const LessonNeeds& needs) {
  const KpTower* tower = LessonTower(map, needs);
  if (!tower) return std::nullopt;
  // The tower's y is raised by kTowerMiddleRise, so the arrow points at the middle of what shows
  // of it.
  return MenuPoint{tower->x, tower->y - kTowerMiddleRise};
}

}  // namespace

LessonArrow LessonArrowNamed(std::string_view name) {
  for (const auto& [known, arrow] : kArrowNames)
    if (known == name) return arrow;
  return LessonArrow::kFixed;
}

bool CanLearnOn(const KpTower& tower, int money) {
  // A tower with no improvement at all can never be learned on.
  const std::optional<int> price = CheapestImprovement(tower);
  return price && *price <= money;
}

KpFrameEntry* LessonPlinth(const KpMap& map, const LessonNeeds& needs) {
  if (!map.mapImages) return nullptr;
  // A named plinth that still takes the lesson is used at once. Otherwise the nearest plinth that
  // takes it is chosen: nearest to the named plinth's centre if there is one, else nearest to
  // drawnAt. With neither, it is the first in spotFrames order.
  KpFrameEntry* named = needs.spot >= 0 ? Named(map, needs.spot) : nullptr;
  if (named && Takes(*named, needs, named)) return named;
  std::vector<KpFrameEntry*> taking;
  for (KpFrameEntry* plinth : map.mapImages->spotFrames())
    if (Takes(*plinth, needs, named)) taking.push_back(plinth);
  return Nearest(taking, named ? std::optional<MenuPoint>(CentreOf(*named)) : needs.drawnAt, CentreOf);
}

bool LessonRingOpen(const KpMap& map, const LessonNeeds& needs) {
  const KpTowerMenu* menu = OpenMenu(map);
  // The menus are compared by plinth pointer.
  return menu && menu->spotEntry && menu->spotEntry == LessonPlinth(map, needs);
}

std::optional<MenuPoint> LessonTarget(const KpMap& map, const LessonNeeds& needs) {
  // An item of an open menu comes before every arrow kind; LessonItem finds one only for
  // kPlinthMenu and kTowerMenu.
  if (const KpMenuItem* item = LessonItem(map, needs)) return RestingPlace(*map.towerMenu, *item);
  switch (needs.arrow) {
    case LessonArrow::kPlinth:
    case LessonArrow::kPlinthMenu: return PlinthTarget(map, needs);
    case LessonArrow::kTower:
    case LessonArrow::kTowerMenu: return TowerTarget(map, needs);
    case LessonArrow::kWaveFace:
      // Only the first hint is used.
      if (!map.waveHints || map.waveHints->empty()) return std::nullopt;
      return CentreOf(*map.waveHints->hints().front());
    case LessonArrow::kFixed: break;
  }
  return std::nullopt;
}

std::vector<MenuBox> LessonKeepClear(const KpMap& map, const LessonNeeds& needs) {
  std::vector<MenuBox> boxes;
  const KpMenuItem* pointedAt = LessonItem(map, needs);
  if (!pointedAt) return boxes;
  const KpTowerMenu& menu = *map.towerMenu;
  const float reach = menu.ringRadius();
  for (const auto& item : menu.items) {
    // The icon of the item pointed at is left out, since the arrow points at it, but its marks and
    // its price are still kept clear of.
    if (item.get() != pointedAt) boxes.push_back(menu.iconBoxAt(*item, reach));
    const std::vector<MenuBox> marks = menu.markBoxesAt(*item, reach);
    boxes.insert(boxes.end(), marks.begin(), marks.end());
    if (const std::optional<MenuBox> price = menu.priceBoxAt(*item, reach)) boxes.push_back(*price);
  }
  return boxes;
}
