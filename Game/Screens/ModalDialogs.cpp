#include "Game/Screens/ModalDialogs.h"

#include "Core/Widget/FrameManager.h"
#include "Game/Game.h"
#include "Game/Screens/OptionsDialog.h"
#include "Game/Screens/TMessageBox.h"

namespace {

void PushBuilt(widget::Dialog* dialog) {
  widget::FrameManager* frames = Game::sInstance ? Game::sInstance->GetFrameManager() : nullptr;
  if (!frames) {
    delete dialog;
    return;
  }
  dialog->Init();
  frames->PushModal(dialog, true);
}

}  // namespace

void ShowOptionsDialog() {
  if (Game::sInstance) PushBuilt(new OptionsDialog);
}

void ShowMessageBox(const base::WString& messageKey, const base::WString& command) {
  if (Game::sInstance) PushBuilt(new TMessageBox(messageKey, command));
}
