#pragma once

namespace widget {
class Widget;
}

// A dialog control the keyboard can reach: it shows its hover look while it
// holds its dialog's keyboard focus, and its widget listener hears the keys.
class FocusableControl {
 public:
  virtual ~FocusableControl() = default;

  // A switch already chosen has nothing to do.
  virtual bool acceptsFocus() const = 0;
};

// Whether the widget holds its frame's keyboard focus.
bool HoldsKeyboardFocus(const widget::Widget& widget);
