#pragma once

#include <functional>
#include <optional>

class KpMap;
class UpgradeDef;

namespace testing_support {

// What a player's visit to the Workshop between two levels did.
struct WorkshopVisit {
  // The level select's "upgrade" opened the shop, and its "back" led back.
  bool opened = false;
  bool left = false;
  int stepsBought = 0;
  // The upgrade whose buy button bought nothing though the gems paid for
  // its next step, or which could not be scrolled to.
  std::optional<int> refused;
};

// A player between levels, on a level's result or on the level select: the
// result's "menu" leads to the level select, whose "upgrade" opens the
// Workshop. The player goes through its tabs and, in each, its plates from
// the top, buying one step of every wanted upgrade that the gems beyond
// gemsKept pay for, and goes round again until a round buys nothing, so that
// the cheap first steps come before the dear last ones; then "back" leads to
// the level select again. Every button is pressed through the map's pointer
// path.
WorkshopVisit VisitWorkshop(KpMap& map, const std::function<bool(const UpgradeDef&)>& wanted, int gemsKept);

}  // namespace testing_support
