#include "Game/Screens/HUDIngameMenu.h"

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/GameWindow.h"

namespace {

constexpr const char16_t* kOverButtonsImage = u"main_menu_ico";

}  // namespace

// The icons are hidden from the window's own drawing, which comes before the
// buttons.
HUDIngameMenu::HUDIngameMenu() : HUDButtonListWindow(u"kp/data/ingame", ButtonFonts::kAllLarge) {
  showImage(kOverButtonsImage, false);
  setFont(GameFontHandle(GameFont::kMain80));
  setText(u"caption", LocalStrings::Instance()->getString(u"ingame_caption"));
}

void HUDIngameMenu::draw(render::Graphics& graphics) {
  HUDButtonListWindow::draw(graphics);
  for (const auto& frame : images)
    if (frame->name == kOverButtonsImage) drawImage(graphics, *frame);
}
