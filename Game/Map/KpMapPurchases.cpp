#include <array>

#include "Core/Base/DelegateBindings.h"
#include "Core/Purchase/Product.h"
#include "Core/Purchase/ProductNames.h"
#include "Core/Purchase/PurchaseResult.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDSpellButton.h"

namespace {

// The gems of each pack of purchase::kGemPackProductNames, in its order.
constexpr std::array<int, 5> kGemPackGems = {100, 335, 575, 1200, 3125};

int GemsOfPack(const base::WString& productName) {
  for (std::size_t n = 0; n < kGemPackGems.size(); ++n)
    if (purchase::kGemPackProductNames[n] == productName) return kGemPackGems[n];
  return 0;
}

// A store that cannot sell answers at once; a shop that said nothing would
// leave the player wondering whether the click was heard or paid for.
void TellPackNotSold(HUD& hud) {
  LocalStrings* strings = LocalStrings::Instance();
  hud.showModalMessage(strings->getString(u"gemShopClosedTitle"), strings->getString(u"gemShopClosedText"),
                       kScreenGemShop);
}

}  // namespace

void KpMap::subscribeToPurchases() {
  purchase::PurchaseResultDelegate(this).Reset(
      new base::MemberDelegate1<KpMap, TPurchaseResult&, void>(this, &KpMap::onPurchaseResult));
}

void KpMap::unsubscribeFromPurchases() { purchase::PurchaseResultDelegate(this) = {}; }

void KpMap::onPurchaseResult(TPurchaseResult& result) {
  if (!result.product) return;
  const base::WString& name = result.product->name;
  const bool completed = result.result == purchase::kPurchaseCompleted;
  if (const int gems = GemsOfPack(name)) {
    if (completed && wallet) wallet->addGems(gems);
    if (!completed && screenState == kScreenGemShop) TellPackNotSold(*hud);
    return;
  }
  if (name == u"reset_premium_points") {
    if (!completed) return;
    resetPremiumPoints();
    hud->refreshTopWindow();
    return;
  }
  if (name != u"buy_health") return;
  if (!completed) {
    // The offer stands until the player buys or gives up.
    if (screenState == kScreenHealthPurchase) offerHealth();
    return;
  }
  life = maxLife;
  screenState = kScreenPlay;
  hud->updateManaText();
  // The refill comes with every spell ready.
  for (const auto& button : hud->spellButtons) button->setReady();
}
