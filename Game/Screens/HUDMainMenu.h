#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Game/Screens/HUDButtonListWindow.h"

namespace render {
class ParticleEmitter;
}
class KpMap;

// The title screen: play, shop, options and quit, the player greeted by name
// in the bottom strip, which opens the profiles, and fog and glints drifting
// over the picture while the menu music plays.
class HUDMainMenu : public HUDButtonListWindow {
 public:
  static constexpr const char16_t* kLayout = u"kp/main_menu";

  explicit HUDMainMenu(KpMap& map);
  ~HUDMainMenu() override;

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  // The greeting.
  void refresh() override;
  // The bottom strip answers "profile", silently, even over a button.
  base::WString click(std::int32_t x, std::int32_t y) override;

  std::vector<std::unique_ptr<render::ParticleEmitter>> emitters;

 private:
  void startEmitters();

  KpMap& map_;
};
