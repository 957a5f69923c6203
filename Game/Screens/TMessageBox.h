#pragma once

#include "Core/Base/WString.h"
#include "Core/Widget/Button.h"
#include "Game/Screens/TarnwickDialog.h"

class TarnwickButton;

// One message over the game, its text already localised. Without a command it
// has one OK button that closes it; with one, OK on the left hands the command
// to the map controller and cancel on the right only closes it.
class TMessageBox : public TarnwickDialog, public widget::ButtonListener {
 public:
  TMessageBox(const base::WString& message, const base::WString& command);
  ~TMessageBox() override;

  QLResultEnum Init() override;
  QLResultEnum OnButtonClick(widget::Button* button) override;

  // Cancel with a command, else the only button; null until built.
  TarnwickButton* firstButton() const { return first_; }
  // OK with a command; null without one.
  TarnwickButton* secondButton() const { return second_; }

 private:
  QLResultEnum addButton(TarnwickButton*& slot, float x, const base::WString& labelLayer,
                         const base::WString& labelKey);

  base::WString message_;
  base::WString command_;
  TarnwickButton* first_ = nullptr;
  TarnwickButton* second_ = nullptr;
};
