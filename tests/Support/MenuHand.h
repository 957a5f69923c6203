#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "tests/Support/BuildOrder.h"

class KpMenuItem;
class KpTowerMenu;

namespace testing_support {

class LevelRun;

// What a player's hand does for a step of a build order or a sale: a tap on
// the spot, or on the tower standing on it, which opens the radial tower
// menu; once the menu has opened, a tap on the item that takes the step,
// where the menu shows it; or, for the first level's gifts, the gift taken.
enum class HandMove { kTapOnSpot, kTapOnItem, kGift };

// The item of the menu that takes the step: the tower by its id, the tier by
// its prototype's id, the spot's one item, the sale; null when the menu
// offers none.
const KpMenuItem* MenuItemFor(const KpTowerMenu& menu, const BuildStep& step);

// Whether the step shows on the level: the tower built, the tier reached,
// the spot bought, the tower sold.
bool StepDone(const LevelRun& level, const BuildStep& step);

// The move, a tap through the map's pointer path (a press and its release),
// given between two frames or ahead of a step. True when the game took it:
// a tap on the spot opened its menu; a tap on the item did the step; the
// gift came.
bool GiveHandMove(LevelRun& level, HandMove move, const BuildStep& step);

// A player's hand that takes a build order's steps on the tower menu, as
// the order's taker: it taps the spot when no menu shows, the item once the
// menu has opened, and the next spot once that menu has closed; a menu
// that another press closed first is opened again. The menu opens and
// closes in real time, so what a tap finds depends on the frames; a hand
// that waits at least leastSteps steps of the world between its taps, and
// opens no menu that would still show when another command comes, finds
// the same at every frame rate.
class MenuHand {
 public:
  // Gives a move and tells whether the game took it.
  using Mover = std::function<bool(HandMove, const BuildStep&)>;
  // Whether another command comes between two steps of the world, both
  // counted.
  using Busy = std::function<bool(std::int64_t from, std::int64_t to)>;

  // The moves go straight to the map, or through the mover when one is
  // given.
  explicit MenuHand(LevelRun& level, std::int64_t leastSteps = 0, Mover mover = {}, Busy busy = {});

  StepTaking take(const BuildStep& step);

 private:
  bool give(HandMove move, const BuildStep& step);

  LevelRun& level_;
  std::int64_t leastSteps_;
  Mover mover_;
  Busy busy_;
  // The step of the world of the hand's last tap.
  std::int64_t lastTap_ = std::numeric_limits<std::int64_t>::min() / 2;
  // The hand opened the menu of the step it takes.
  bool opened_ = false;
};

}  // namespace testing_support
