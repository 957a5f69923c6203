#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Game/Map/KpTowerMenuLayout.h"

class KpFrameEntry;
class KpMap;
class KpTower;

// What a lesson's page points its arrow at, as the script names it in the
// "arrow" attribute of the step's "show" element. A lesson about a plinth
// or a tower follows the one the player can act on: the plinth its "spot"
// command names while that can still take what the lesson teaches, else the
// nearest one that can; the tower the player can improve nearest to where
// the page was drawn to point.
enum class LessonArrow {
  // As the page is drawn: a button of the HUD, a spell.
  kFixed,
  kPlinth,
  // The first build the money pays on the lesson's plinth once its menu is
  // open; the plinth while it is not.
  kPlinthMenu,
  kTower,
  // The cheapest improvement the money pays in the open menu of a tower the
  // lesson is about; the tower while none is open.
  kTowerMenu,
  // The next wave's face, while it shows.
  kWaveFace,
};

// An unknown or missing name is a page drawn for a fixed place.
LessonArrow LessonArrowNamed(std::string_view name);

inline bool IsPlinthLesson(LessonArrow arrow) {
  return arrow == LessonArrow::kPlinth || arrow == LessonArrow::kPlinthMenu;
}
inline bool IsTowerLesson(LessonArrow arrow) {
  return arrow == LessonArrow::kTower || arrow == LessonArrow::kTowerMenu;
}

// What a lesson asks of the map to point at something the player can act
// on.
struct LessonNeeds {
  LessonArrow arrow = LessonArrow::kFixed;
  // The plinth named "#" and this number, -1 for none.
  int spot = -1;
  // A lesson on buying: its plinth must still be for sale.
  bool plinthForSale = false;
  // The coins the player will have for it.
  int money = 0;
  // Where the page's arrow was drawn to point, in map units.
  std::optional<MenuPoint> drawnAt;
};

// What the arrow points at now, in map units; none when nothing on the map
// answers the lesson.
std::optional<MenuPoint> LessonTarget(const KpMap& map, const LessonNeeds& needs);

// What the arrow keeps clear of while it points into an open menu: every
// price and ability mark of the menu and the other items' icons, in map
// units; none while it points at anything else.
std::vector<MenuBox> LessonKeepClear(const KpMap& map, const LessonNeeds& needs);

// The plinth a plinth lesson is about; null when none can take it.
KpFrameEntry* LessonPlinth(const KpMap& map, const LessonNeeds& needs);

// Whether the menu of the plinth a plinth lesson is about stands open or is
// opening.
bool LessonRingOpen(const KpMap& map, const LessonNeeds& needs);

// Whether a tower lesson can be about this tower: the money pays its
// cheapest improvement.
bool CanLearnOn(const KpTower& tower, int money);
