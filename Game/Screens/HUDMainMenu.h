#pragma once

#include <cstdint>
#include <deque>
#include <functional>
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

  struct PieceByPiece {};

  // Whole at once.
  explicit HUDMainMenu(KpMap& map);
  // Empty: buildPiece makes it a piece at a time, so that it can be made in
  // the frames the logos leave idle and show at once when they end.
  HUDMainMenu(KpMap& map, PieceByPiece);
  ~HUDMainMenu() override;

  // Makes the next piece: the layout, an image, the text anchors, a button,
  // the effects, the greeting, a font's pages. False once the menu is whole.
  bool buildPiece();
  bool whole() const { return pieces_.empty(); }
  // As the menu comes on screen: its music, the way back from the name
  // input, and the one message of profiles that failed to load.
  void opened();

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  // The greeting.
  void refresh() override;
  // The bottom strip answers "profile", silently, even over a button.
  base::WString click(std::int32_t x, std::int32_t y) override;

  std::vector<std::unique_ptr<render::ParticleEmitter>> emitters;

 private:
  void openMenuLayout();
  void startEmitters();
  void finish();
  void queueFontPages();

  KpMap& map_;
  std::deque<std::function<void()>> pieces_;
};
