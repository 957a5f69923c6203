#pragma once

// A dialog control the keyboard can reach: while it holds its dialog's
// keyboard focus its widget listener hears the keys. Its look follows the
// pointer alone.
class FocusableControl {
 public:
  virtual ~FocusableControl() = default;

  // A switch already chosen has nothing to do.
  virtual bool acceptsFocus() const = 0;
};
