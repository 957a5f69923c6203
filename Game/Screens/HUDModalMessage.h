#pragma once

#include <cstdint>

#include "Game/Screens/HUDButtonListWindow.h"

// A caption and a message with one OK button, on the layout "kp/data/mm",
// drawn after the map and the other windows.
class HUDModalMessage : public HUDButtonListWindow {
 public:
  // The texts are already localised; stateToRestore is the screen state the
  // map returns to when the message goes, whoever deletes it; -1 for none.
  HUDModalMessage(const base::WString& caption, const base::WString& message, std::int32_t stateToRestore);
  ~HUDModalMessage() override;

  void update(float dt) override;

  // The button list holds cancel, then OK.
  std::int32_t restoreState = -1;
};

// A question with a cancel and an OK button. The first release on either
// closes it through onCancel or onConfirm; later ones are ignored.
class HUDModalDialog : public HUDModalMessage {
 public:
  HUDModalDialog(const base::WString& caption, const base::WString& message);

  void onMouseUp(std::int32_t x, std::int32_t y) override;
  virtual void onConfirm() { isOpen = false; }
  virtual void onCancel() { isOpen = false; }
};

// Asks before the current profile is deleted; shown as the game window's
// modal overlay over the profiles screen.
class HUDConfirmProfileDeletionDialog : public HUDModalDialog {
 public:
  HUDConfirmProfileDeletionDialog();
  void onConfirm() override;
};

// Asks before the tutorial ends for good; shown as the game window's modal
// overlay over the tutorial's page.
class HUDConfirmTutorialCancelDialog : public HUDModalDialog {
 public:
  HUDConfirmTutorialCancelDialog();
  void onConfirm() override;
  void onCancel() override;
};
