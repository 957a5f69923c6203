#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"
#include "Game/Game.h"
#include "Game/Screens/ModalDialogs.h"
#include "Game/Screens/OptionsDialog.h"
#include "Game/Screens/TMessageBox.h"
#include "Game/Screens/TarnwickButton.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Support/RecordingLogOutput.h"
#include "tests/Support/SyntheticEvents.h"

namespace dialog_test {

using testing_support::DesignPoint;

// The game with the widget-layer dialogs over it, played with the mouse and
// the keyboard through the game window's own events.
class DialogScenario : public screens_test::MenuScenario {
 protected:
  // Long enough for any show or hide effect.
  static constexpr float kSettleSeconds = 1.0f;

  // The player's volumes start at a half, in a window.
  std::string StartProfile() const override {
    std::string profile = testing_support::FullProfile();
    profile.insert(profile.rfind("</Profile>"), "<music v=\"0.500000\"/><sound v=\"0.500000\"/><fs v=\"0\"/>");
    return profile;
  }

  OptionsDialog* OpenOptions() {
    ShowOptionsDialog();
    Play(kSettleSeconds);
    return TopDialog<OptionsDialog>();
  }
  TMessageBox* OpenMessageBox(const base::WString& key, const base::WString& command) {
    ShowMessageBox(key, command);
    Play(kSettleSeconds);
    return TopDialog<TMessageBox>();
  }

  // The dialog on top of the frame manager's stack, or null when the top
  // frame is not one of that kind.
  template <class Dialog>
  Dialog* TopDialog() {
    const auto& stack = game().GetFrameManager()->GetStack();
    return stack.empty() ? nullptr : dynamic_cast<Dialog*>(stack.back().frame);
  }
  std::size_t StackSize() { return game().GetFrameManager()->GetStack().size(); }

  // Where a control of a dialog lies on the screen: the dialog spans the
  // design area, so its children's positions are design points.
  static DesignPoint At(const layer::Layer& control, float dx = 0.0f) {
    return {control.GetPosition().x + dx, control.GetPosition().y};
  }

  void ClickAt(DesignPoint point) {
    Hover(point);
    Click(point);
    Play(kSettleSeconds);
  }
  void Drag(DesignPoint from, DesignPoint to) {
    PointerScenario::Drag(from, to);
    Play(kSettleSeconds);
  }
  void Key(SDL_Scancode key) {
    testing_support::PostKey(WindowId(), key, true);
    testing_support::PostKey(WindowId(), key, false);
    Deliver(2);
  }
  // The key pressed while the left Control key is held.
  void KeyWithControl(SDL_Scancode key) {
    testing_support::PostKey(WindowId(), SDL_SCANCODE_LCTRL, true, false, KMOD_LCTRL);
    testing_support::PostKey(WindowId(), key, true, false, KMOD_LCTRL);
    testing_support::PostKey(WindowId(), key, false, false, KMOD_LCTRL);
    testing_support::PostKey(WindowId(), SDL_SCANCODE_LCTRL, false);
    Deliver(4);
  }
  // From now on the log is kept to be read.
  void RecordLog() { base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_)); }
  bool Logged(std::u16string_view text) const {
    for (const base::WString& line : log_)
      if (line.find(text) != base::WString::npos) return true;
    return false;
  }

  // The first text shown at or under the layer that holds part; empty when
  // none does.
  static base::WString ShownTextHolding(const layer::Layer& layer, std::u16string_view part) {
    const auto* shown = dynamic_cast<const layer::TextLayer*>(&layer);
    if (shown && shown->GetText().find(part) != base::WString::npos) return shown->GetText();
    for (const layer::Layer* child : layer.GetChildren())
      if (base::WString text = ShownTextHolding(*child, part); !text.empty()) return text;
    return {};
  }

  // Tab until the widget holds the keyboard focus; false when it never does.
  bool FocusWithTab(const widget::Frame& dialog, const widget::Widget& control) {
    for (int i = 0; i < 16 && dialog.GetFocusWidget() != &control; ++i) Key(SDL_SCANCODE_TAB);
    return dialog.GetFocusWidget() == &control;
  }

  // Outlives the log, which writes to it until the game shuts down.
  std::vector<base::WString> log_;
};

}  // namespace dialog_test
