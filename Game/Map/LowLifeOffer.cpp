/*
 * Builds the health offer's text by filling the localised dialog string with the store's
 * "buy_health" price, or an empty price when no store or product exists.
 */
#include "Game/Map/LowLifeOffer.h"

#include "Core/Base/Format.h"
#include "Core/Purchase/PurchaseSystem.h"
#include "Game/Data/LocalStrings.h"

base::WString HealthOfferMessage() {
  const purchase::PurchaseSystem* store = purchase::PurchaseSystem::Existing();
  const purchase::Product* product = store ? store->FindProduct(u"buy_health") : nullptr;
  WideFormat message(LocalStrings::Instance()->getString(u"buyHealthDialogText"));
  message.AddString(product ? std::u16string_view(product->price) : std::u16string_view()).Finish();
  return message.Text();
}
