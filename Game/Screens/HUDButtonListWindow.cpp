/*
 * Forwards the frame, drawing and pointer events to the hover buttons it builds from its layout,
 * after the window's own handling where the window base has one. The constructors open the layout,
 * or take an opened one, before making the buttons, so a layout that failed to load leaves the
 * list empty and every loop does nothing. Clicks are answered by ClickButtonList.
 */
#include "Game/Screens/HUDButtonListWindow.h"

#include <utility>

#include "Core/File/ImageContainer.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"

HUDButtonListWindow::HUDButtonListWindow(const base::WString& layoutPath, ButtonFonts fonts)
    : HUDButtonListWindow(layoutPath, fonts, nullptr) {}

HUDButtonListWindow::HUDButtonListWindow(const base::WString& layoutPath, ButtonFonts fonts,
                                         std::unique_ptr<file::ImageContainer> opened) {
  loadImagesAndTexts(layoutPath, std::move(opened));
  // The buttons are read from the layout that loadImagesAndTexts leaves; with none, the list stays
  // empty.
  if (layout) buttonList = LoadButtonList(*layout, fonts);
}

void HUDButtonListWindow::draw(render::Graphics& graphics) {
  HUDWindow::draw(graphics);
  for (const auto& button : buttonList) button->draw(graphics);
}

void HUDButtonListWindow::update(float dt) {
  HUDWindow::update(dt);
  for (const auto& button : buttonList) button->update(dt);
}

void HUDButtonListWindow::onMouseMove(std::int32_t x, std::int32_t y) {
  HUDWindow::onMouseMove(x, y);
  for (const auto& button : buttonList) button->onMouseMove(x, y);
}

// Press and release go only to the buttons, never to the window base.
void HUDButtonListWindow::onMouseUp(std::int32_t x, std::int32_t y) {
  for (const auto& button : buttonList) button->onMouseUp(x, y);
}

void HUDButtonListWindow::onMouseDown(std::int32_t x, std::int32_t y) {
  for (const auto& button : buttonList) button->onMouseDown(x, y);
}

base::WString HUDButtonListWindow::click(std::int32_t x, std::int32_t y) { return ClickButtonList(buttonList, x, y); }

void HUDButtonListWindow::takeGamePointer() {
  // With no game or no window yet, the stored pointer is left as it was.
  const GameWindow* window = Game::sInstance ? Game::sInstance->gameWindow() : nullptr;
  if (!window) return;
  mouseX = static_cast<float>(window->lastMouseX());
  mouseY = static_cast<float>(window->lastMouseY());
}
