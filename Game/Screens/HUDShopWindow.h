#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Game/Screens/HUDScrollBar.h"
#include "Game/Screens/HUDShopItem.h"
#include "Game/Screens/HUDTabBar.h"
#include "Game/Screens/HUDWindow.h"

namespace layer {
class ImageLayer;
class Layer;
class TextLayer;
}  // namespace layer
class KpMap;

// The upgrade shop: the open upgrades of one of three sections, a plate each
// in a list that scrolls under a header and a footer, with tabs for the
// sections, a scroll bar, arrows and the wheel. Plates buy upgrade steps for
// gems; the map acts on the names of the window's buttons. Mode 1 is the
// shop after a level's result, left by "return_ac"; mode 0 the shop of the
// menus, left by "back_ac".
class HUDShopWindow : public HUDWindow {
 public:
  enum Press { kNotPressed, kPressedInScrollColumn, kDragged };

  HUDShopWindow(KpMap& map, std::int32_t mode);
  ~HUDShopWindow() override;

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  void refresh() override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;
  void onMouseUp(std::int32_t x, std::int32_t y) override;
  void onMouseDown(std::int32_t x, std::int32_t y) override;
  void onWheel(std::int32_t delta) override;
  // The arrows scroll here and answer no name; the reset asks first.
  base::WString click(std::int32_t x, std::int32_t y) override;

  // The section's open upgrades, scrolled to the top.
  void showSection(std::int32_t section);
  // The list where the scroll bar's position puts it.
  void followScrollBar();

  std::int32_t mode = 0;
  std::int32_t currentSection = 0;
  std::vector<std::unique_ptr<HUDShopItem>> plates;
  // Drawn by the window, under the header and the footer.
  std::unique_ptr<layer::Layer> list;
  std::unique_ptr<HUDScrollBar> scrollBar;
  std::unique_ptr<layer::ImageLayer> header;
  std::unique_ptr<layer::ImageLayer> footer;
  std::unique_ptr<HUDTabBar> tabBar;
  std::unique_ptr<layer::TextLayer> captionText;
  std::unique_ptr<layer::TextLayer> gemsText;
  Press press = kNotPressed;
  // Where the list shows between header and footer, following the layout,
  // and the scroll bar's column where a press may start a drag, edges
  // included.
  ShopListBand band{170, 610};
  struct {
    std::int32_t left = 865, top = 201, right = 909, bottom = 619;
  } scrollColumn;

 private:
  void readPlaces();
  void makeHeaderAndFooter();
  void makeTexts();
  std::vector<bool> openSections() const;
  void scrollTo(float position);
  void offerReset();
  // The header, the footer, the tabs and the bar show only while the shop has
  // the input: over a dialog shown above it they would cut into its panel.
  // The caption and the gems, on the window's own images then, stay.
  void showLayersOverScreens(bool shown);
  QLResultEnum drawButtonsOverFooter(render::Graphics* graphics, layer::Layer* footerLayer);

  KpMap& map_;
};
