#pragma once

#include "Game/Screens/HUDButtonListWindow.h"

// The pause menu over a level: resume, restart, level select, main menu and
// options under the caption. Its "main_menu_ico" images lie over the
// buttons.
class HUDIngameMenu : public HUDButtonListWindow {
 public:
  HUDIngameMenu();

  void draw(render::Graphics& graphics) override;
};
