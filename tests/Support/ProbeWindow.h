#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game/KpButtonFrame.h"
#include "Game/Screens/HUDWindow.h"

namespace testing_support {

// A screen that tells what happens to it, each event a line "<name> <what>":
// update, closed, deleted, down, up, wheel <delta>, char <code>, key <code>.
// Hover moves are left out.
class ProbeWindow : public HUDWindow {
 public:
  ProbeWindow(std::vector<std::string>& events, std::string name) : events_(events), name_(std::move(name)) {}
  ~ProbeWindow() override { tell("deleted"); }

  void update(float dt) override {
    HUDWindow::update(dt);
    tell("update");
    if (closeInUpdate) isOpen = false;
  }
  void onClosed() override { tell("closed"); }
  void onMouseDown(std::int32_t, std::int32_t) override { tell("down"); }
  void onMouseUp(std::int32_t, std::int32_t) override { tell("up"); }
  void onWheel(std::int32_t delta) override { tell("wheel " + std::to_string(delta)); }
  void onChar(std::int32_t character) override { tell("char " + std::to_string(character)); }
  void onKeyDown(std::int32_t key) override { tell("key " + std::to_string(key)); }

  // A button of that name on the rectangle.
  void addButton(const char16_t* name, float x, float y, float width, float height) {
    auto button = std::make_unique<KpButtonFrame>();
    button->name = name;
    button->x = x;
    button->y = y;
    button->width = width;
    button->height = height;
    buttons.push_back(std::move(button));
  }

  bool closeInUpdate = false;

 private:
  void tell(const std::string& what) { events_.push_back(name_ + " " + what); }

  std::vector<std::string>& events_;
  std::string name_;
};

}  // namespace testing_support
