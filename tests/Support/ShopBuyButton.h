#pragma once

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Game/Screens/HUDShopItem.h"
#include "Game/Screens/HUDShopWindow.h"
#include "tests/Support/PointerScenario.h"

namespace testing_support {

// Where a plate's buy button is on the screen: the plate stands in the
// scrolled list.
inline DesignPoint BuyButton(const HUDShopWindow& shop, const HUDShopItem& item) {
  const math::Point3 plate = item.plate->GetPosition();
  const math::Point3 button = item.buyButton->GetPosition();
  return {plate.x + button.x, plate.y + shop.list->GetPosition().y + button.y};
}

}  // namespace testing_support
