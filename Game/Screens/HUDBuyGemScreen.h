#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Game/Screens/GemShopItem.h"
#include "Game/Screens/HUDWindow.h"

class KpMap;

// The gem shop: five gem packs, the player's gems, a back button and, where
// the feature is on, the offers wall. It buys nothing itself: a click on a
// pack answers with the pack's product name, and the map buys it.
class HUDBuyGemScreen : public HUDWindow {
 public:
  explicit HUDBuyGemScreen(KpMap& map);
  ~HUDBuyGemScreen() override;

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  // The gem count follows the wallet.
  void refresh() override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;
  // A pack answers before any button under the same point, and silently.
  base::WString click(std::int32_t x, std::int32_t y) override;

  // In index order.
  std::vector<std::unique_ptr<GemShopItem>> items;

 private:
  KpMap& map_;
};
