#pragma once

#include <cstdint>

#include "Game/Screens/HUDButton.h"
#include "Game/Screens/HUDWindow.h"

// A caption and a message with one OK button, on the layout "kp/data/mm",
// drawn after the map and the other windows.
class HUDModalMessage : public HUDWindow {
 public:
  // The texts are already localised; stateToRestore is the screen state the
  // map returns to when the message goes, whoever deletes it; -1 for none.
  HUDModalMessage(const base::WString& caption, const base::WString& message, std::int32_t stateToRestore);
  ~HUDModalMessage() override;

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;
  void onMouseUp(std::int32_t x, std::int32_t y) override;
  void onMouseDown(std::int32_t x, std::int32_t y) override;
  base::WString click(std::int32_t x, std::int32_t y) override;

  // In list order: cancel, then OK.
  HUDButtonList buttonList;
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
