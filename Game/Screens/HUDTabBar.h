#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Base/WString.h"
#include "Game/Screens/HUDTab.h"

namespace file {
class ImageContainer;
}
namespace layer {
class Layer;
}

// A row of tabs of which one is selected, hung into the game window's layer
// so that it is drawn over the screen that owns it. The owner passes it the
// pointer and the frame's time; it never sees events itself.
class HUDTabBar {
 public:
  // One tab per localisation key, left to right on the line below the
  // layout's tab image. A disabled tab takes no room: the next one stands on
  // it. Missing flags count as enabled. The first tab starts selected.
  HUDTabBar(file::ImageContainer& layout, const std::vector<base::WString>& labelKeys,
            const std::vector<bool>& enabled);
  ~HUDTabBar();
  HUDTabBar(const HUDTabBar&) = delete;
  HUDTabBar& operator=(const HUDTabBar&) = delete;

  // Selects that tab and draws it over its neighbours; an index without a
  // tab is logged and changes nothing.
  void select(std::int32_t index);
  // The index of the first tab hit, which becomes selected; -1 for none.
  std::int32_t clickTest(std::int32_t x, std::int32_t y);
  void hover(std::int32_t x, std::int32_t y);
  void update(float dt);

  std::vector<std::unique_ptr<HUDTab>> tabs;
  std::unique_ptr<layer::Layer> root;
};
