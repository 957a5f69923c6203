/*
 * Turns a build order's steps into a player's taps on the map's pointer path. GiveHandMove taps
 * the step's spot or, through MenuItemFor and MenuItemPoint, the item that takes it, and StepDone
 * judges the tap by what the level shows afterwards. MenuHand::take calls these once per frame as
 * a small state machine: lastTap_ spaces taps at least leastSteps world steps apart, and opened_
 * remembers that the hand's own tap opened the step's menu. The map's single tower menu is the
 * state they all read.
 */
#include "tests/Support/MenuHand.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/World/KpTower.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/MapTaps.h"

namespace testing_support {

namespace {

// Null when the map has no images or the index is out of range, so a spot of -1 or past the end is
// refused rather than read.
const KpFrameEntry* SpotImage(const KpMap& map, int spot) {
  if (!map.mapImages) return nullptr;
  const std::vector<KpFrameEntry*>& spots = map.mapImages->spotFrames();
  return spot >= 0 && spot < static_cast<int>(spots.size()) ? spots[static_cast<std::size_t>(spot)] : nullptr;
}

// The menu from its opening to the end of its closing, as the map's pointer
// path finds it.
const KpTowerMenu* ShownMenu(const KpMap& map) {
  // isOpen holds through opening and closing; callers read phase to tell these apart.
  return map.towerMenu && map.towerMenu->isOpen ? map.towerMenu.get() : nullptr;
}

// The shown menu of the step's spot, or of the tower on it.
const KpTowerMenu* MenuOfSpot(const KpMap& map, const BuildStep& step) {
  const KpTowerMenu* menu = ShownMenu(map);
  const KpFrameEntry* spot = SpotImage(map, step.spot);
  // The menu belongs to the step when it was opened on that very spot frame, compared by pointer.
  return menu && spot && menu->spotEntry == spot ? menu : nullptr;
}

ScreenPoint ScreenOf(DesignPoint at) {
  // Rounded to the nearest pixel, so (100.6, 200.4) is tapped at (101, 200).
  return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
}

}  // namespace

const KpMenuItem* MenuItemFor(const KpTowerMenu& menu, const BuildStep& step) {
  // Tower and level-up menus both carry the tier items and the sale.
  const bool towerMenu = menu.kind == KpTowerMenu::kTower || menu.kind == KpTowerMenu::kLevelUp;
  for (const auto& item : menu.items) {
    switch (step.kind) {
      case BuildStep::kBuild:
        if (menu.kind == KpTowerMenu::kBuild && item->id == step.value) return item.get();
        break;
      case BuildStep::kUpgrade:
        if (towerMenu && item->proto && item->proto->id == step.value) return item.get();
        break;
      case BuildStep::kBuySpot:
        // The buy-spot menu's first item, whatever its id.
        if (menu.kind == KpTowerMenu::kBuySpot) return item.get();
        break;
      case BuildStep::kSell:
        if (towerMenu && item->id == KpTowerMenu::kSellId) return item.get();
        break;
      case BuildStep::kGift:
      case BuildStep::kEmberGift: return nullptr;
    }
  }
  return nullptr;
}

bool StepDone(const LevelRun& level, const BuildStep& step) {
  const KpTower* tower = level.towerOn(step.spot);
  switch (step.kind) {
    case BuildStep::kBuild: return tower && tower->prototype && tower->prototype->id == step.value;
    case BuildStep::kUpgrade: return tower && tower->getTierProto() && tower->getTierProto()->id == step.value;
    // A bought spot has a price of zero; a spot the map lacks is never done.
    case BuildStep::kBuySpot: return SpotImage(level.map(), step.spot) && level.spotPrice(step.spot) == 0;
    case BuildStep::kSell: return !tower;
    // A gift shows nothing on the level.
    case BuildStep::kGift:
    case BuildStep::kEmberGift: return false;
  }
  return false;
}

bool GiveHandMove(LevelRun& level, HandMove move, const BuildStep& step) {
  KpMap& map = level.map();
  // A gift skips the map and goes straight to TakeStep.
  if (move == HandMove::kGift) return TakeStep(level, step);
  if (move == HandMove::kTapOnSpot) {
    if (!SpotImage(map, step.spot)) return false;
    Tap(map, ScreenOf(SpotPoint(map, step.spot)));
    // Taken once that spot's menu shows, even while it is still opening.
    return MenuOfSpot(map, step) != nullptr;
  }
  const KpTowerMenu* menu = MenuOfSpot(map, step);
  // An item is tapped only in a fully open menu; during opening or closing the move is refused.
  const KpMenuItem* item = menu && menu->phase == KpTowerMenu::kOpen ? MenuItemFor(*menu, step) : nullptr;
  const std::optional<DesignPoint> at = item ? MenuItemPoint(map, item->id) : std::nullopt;
  if (!at) return false;
  Tap(map, ScreenOf(*at));
  // Judged by the level, so a tap that hit the item but was not paid for counts as refused.
  return StepDone(level, step);
}

MenuHand::MenuHand(LevelRun& level, std::int64_t leastSteps, Mover mover, Busy busy)
    : level_(level), leastSteps_(leastSteps), mover_(std::move(mover)), busy_(std::move(busy)) {}

bool MenuHand::give(HandMove move, const BuildStep& step) {
  // Gifts are not taps and leave the wait between taps untouched.
  if (move != HandMove::kGift) lastTap_ = level_.worldSteps();
  // A given mover replaces GiveHandMove entirely.
  return mover_ ? mover_(move, step) : GiveHandMove(level_, move, step);
}

StepTaking MenuHand::take(const BuildStep& step) {
  if (step.kind == BuildStep::kGift || step.kind == BuildStep::kEmberGift)
    return give(HandMove::kGift, step) ? StepTaking::kTaken : StepTaking::kRefused;
  const std::int64_t now = level_.worldSteps();
  // With lastTap_ at 100 and leastSteps_ at 30, the hand waits through step 129 and taps at 130;
  // lastTap_ starts at min/2 so this sum cannot overflow and the first tap comes at once.
  if (now < lastTap_ + leastSteps_) return StepTaking::kUnderway;
  const KpTowerMenu* shown = ShownMenu(level_.map());
  if (opened_) {
    // Another press closed the menu first, or removed it: the hand waits
    // for it to go and opens it again.
    if (!shown || shown != MenuOfSpot(level_.map(), step) || shown->phase == KpTowerMenu::kClosing) {
      // Restarting the wait keeps the next opening at least leastSteps_ after this check.
      opened_ = false;
      lastTap_ = now;
      return StepTaking::kUnderway;
    }
    // Still opening: tapping now would find the item elsewhere or not yet at all.
    if (shown->phase != KpTowerMenu::kOpen) return StepTaking::kUnderway;
    // Cleared before the tap, so whether the item is taken or refused, the next step starts again
    // from its spot.
    opened_ = false;
    return give(HandMove::kTapOnItem, step) ? StepTaking::kTaken : StepTaking::kRefused;
  }
  // A menu the hand did not open, or one still closing, must go before the spot is tapped.
  if (shown) return StepTaking::kUnderway;
  if (!SpotImage(level_.map(), step.spot)) return StepTaking::kRefused;
  // The menu opened now and closed after the item's tap shows until two
  // waits from now.
  if (busy_ && busy_(now, now + 2 * leastSteps_)) return StepTaking::kUnderway;
  // The result stays underway either way; when the tap opened nothing, the next call taps the spot
  // again once the wait is over.
  opened_ = give(HandMove::kTapOnSpot, step);
  return StepTaking::kUnderway;
}

}  // namespace testing_support
