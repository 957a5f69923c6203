#pragma once

#include <cstdint>
#include <memory>

#include "Game/Screens/HUDButton.h"
#include "Game/Screens/HUDWindow.h"

// A screen whose buttons are hover buttons made from the subgroups of its
// layout's group "button": it draws, updates and feeds them, and a click
// names the first one under the point.
class HUDButtonListWindow : public HUDWindow {
 public:
  // A layout that cannot be opened leaves the screen without buttons.
  HUDButtonListWindow(const base::WString& layoutPath, ButtonFonts fonts);
  // The layout already opened is taken instead of opening the path again.
  HUDButtonListWindow(const base::WString& layoutPath, ButtonFonts fonts, std::unique_ptr<file::ImageContainer> opened);

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;
  void onMouseUp(std::int32_t x, std::int32_t y) override;
  void onMouseDown(std::int32_t x, std::int32_t y) override;
  base::WString click(std::int32_t x, std::int32_t y) override;

  HUDButtonList buttonList;

 protected:
  // No layout yet: the screen loads its own.
  HUDButtonListWindow() = default;
  // Modal screens hover by the game window's pointer, which they may not
  // have heard move since they opened.
  void takeGamePointer();
};
