#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Game/Screens/HUDLevelPlate.h"
#include "Game/Screens/HUDTabBar.h"
#include "Game/Screens/HUDWindow.h"

namespace layer {
class ImageLayer;
class TextLayer;
}  // namespace layer
class KpButtonFrame;
class KpMap;
class PlayerProfile;

// The levels of the map's episode in the map's difficulty mode, a plate
// each, with tabs for easy, normal and hard and the buttons that lead into
// the episode's hardcore levels or tell how to open them. The map acts on
// the buttons' names and, beside them, on the plate under the pointer.
// Opening it marks every level of the episode and mode as seen; the plates
// still show this visit's "new" badges.
class HUDLevelSelect : public HUDWindow {
 public:
  explicit HUDLevelSelect(KpMap& map);
  ~HUDLevelSelect() override;

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;
  // A press on a tab switches the mode, stored in the profile too.
  void onMouseDown(std::int32_t x, std::int32_t y) override;
  // The level of the plate strictly holding the point; -1 for none.
  std::int32_t itemAt(std::int32_t x, std::int32_t y) override;
  // The level the player is most likely to click: the open plate under the
  // pointer, or else the newest open level; -1 with none open.
  std::int32_t likelyLevel() const;

  std::vector<std::unique_ptr<HUDLevelPlate>> plates;
  std::unique_ptr<layer::TextLayer> episodeTitle;
  std::unique_ptr<layer::TextLayer> hardcoreNewText;
  std::unique_ptr<layer::ImageLayer> hardcoreNewBadge;
  std::unique_ptr<HUDTabBar> tabBar;

 private:
  bool hardcore() const;
  int levelCount() const;
  KpButtonFrame* layoutButton(const char16_t* name) const;
  void makeEpisodeTitle();
  void placeHardcoreButtons();
  void makeHardcoreBadge(const KpButtonFrame& button);
  void buildPlates();
  // The pieces over the screens show only while this screen has the input,
  // not over a message shown above it.
  void showLayersOverScreens(bool shown);
  void dropLayersOverScreens();

  KpMap& map_;
  PlayerProfile& profile_;
};
