#include "tests/Support/WorkshopVisit.h"

#include "Game/Data/PlayerProfile.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDShopWindow.h"
#include "Game/World/KpWallet.h"
#include "tests/Support/MapTaps.h"
#include "tests/Support/ShopBuyButton.h"
#include "tests/Support/TabCentre.h"

namespace testing_support {

namespace {

// More arrow presses than the longest list needs to show its last plate.
constexpr int kMostScrollPresses = 16;

ScreenPoint At(DesignPoint point) { return {static_cast<int>(point.x), static_cast<int>(point.y)}; }

// The named button of the window on top, pressed in the state it belongs
// to; a frame without time then lets the window it opens join the HUD.
bool Press(KpMap& map, int state, const char16_t* name) {
  map.update(0.0f);
  const HUDWindow* top = map.hud->topWindow();
  const KpButtonFrame* button = top && map.screenState == state ? top->findButton(name) : nullptr;
  if (!button) return false;
  Tap(map, CentreOf(*button));
  map.update(0.0f);
  return true;
}

// The arrows move the list until the plate's buy button can be pressed.
bool BringIntoView(KpMap& map, HUDShopWindow& shop, const HUDShopItem& plate) {
  for (int press = 0; press < kMostScrollPresses; ++press) {
    const ScreenPoint at = At(BuyButton(shop, plate));
    if (plate.hitsBuyButton(at.x, at.y)) return true;
    const bool below = at.y > (shop.band.top + shop.band.bottom) / 2;
    const KpButtonFrame* arrow = shop.findButton(below ? u"down_in" : u"up_in");
    if (!arrow) return false;
    Tap(map, CentreOf(*arrow));
  }
  return false;
}

bool Affordable(KpMap& map, const UpgradeDef& upgrade, int gemsKept) {
  const UpgradeStep* next = upgrade.getStep(map.profile->getStoredUpgradeLevel(upgrade.id) + 1);
  return next && next->costR <= map.wallet->gems - gemsKept;
}

// Rounds over the tabs and their plates until one buys nothing.
void Shop(KpMap& map, HUDShopWindow& shop, const std::function<bool(const UpgradeDef&)>& wanted, int gemsKept,
          WorkshopVisit& visit) {
  for (bool boughtInRound = true; boughtInRound;) {
    boughtInRound = false;
    for (const auto& tab : shop.tabBar->tabs) {
      if (!tab->enabled) continue;
      Tap(map, At(TabCentre(*tab)));
      for (const auto& plate : shop.plates) {
        const UpgradeDef* upgrade = map.upgrades->find(plate->upgradeId);
        if (!upgrade || !wanted(*upgrade) || !Affordable(map, *upgrade, gemsKept)) continue;
        const int gems = map.wallet->gems;
        if (BringIntoView(map, shop, *plate)) Tap(map, At(BuyButton(shop, *plate)));
        if (map.wallet->gems == gems) {
          visit.refused = plate->upgradeId;
          return;
        }
        ++visit.stepsBought;
        boughtInRound = true;
      }
    }
  }
}

}  // namespace

WorkshopVisit VisitWorkshop(KpMap& map, const std::function<bool(const UpgradeDef&)>& wanted, int gemsKept) {
  WorkshopVisit visit;
  for (const int result : {kScreenLevelWon, kScreenLevelLost})
    if (map.screenState == result) Press(map, result, u"menu");
  if (!Press(map, kScreenLevelSelect, u"upgrade")) return visit;
  auto* shop = dynamic_cast<HUDShopWindow*>(map.hud->topWindow());
  visit.opened = shop && map.screenState == kScreenUpgradeShop;
  if (!visit.opened) return visit;
  Shop(map, *shop, wanted, gemsKept, visit);
  visit.left = Press(map, kScreenUpgradeShop, u"back_ac") && map.screenState == kScreenLevelSelect;
  return visit;
}

}  // namespace testing_support
