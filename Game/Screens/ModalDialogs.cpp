#include "Game/Screens/ModalDialogs.h"

#include "Core/Base/IgnoreResult.h"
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
  base::IgnoreResult(dialog->Init(), "what the build lacks is logged; the rest works and Escape closes it");
  base::IgnoreResult(frames->PushModal(dialog, true), "a deferred push is only queued");
}

}  // namespace

void ShowOptionsDialog() {
  if (Game::sInstance) PushBuilt(new OptionsDialog);
}

void ShowMessageBox(const base::WString& messageKey, const base::WString& command) {
  if (Game::sInstance) PushBuilt(new TMessageBox(messageKey, command));
}
