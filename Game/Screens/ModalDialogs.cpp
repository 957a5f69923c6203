#include "Game/Screens/ModalDialogs.h"

#include "Core/Base/IgnoreResult.h"
#include "Core/Widget/FrameManager.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Game.h"
#include "Game/Screens/OptionsDialog.h"
#include "Game/Screens/TMessageBox.h"

namespace {

// False when the dialog was not pushed because it had no layout to show or
// a picture of it could not be read.
bool PushBuilt(TarnwickDialog* dialog) {
  widget::FrameManager* frames = Game::sInstance ? Game::sInstance->GetFrameManager() : nullptr;
  if (!frames) {
    delete dialog;
    return true;
  }
  Game::sInstance->ReadDialogEffects();
  base::IgnoreResult(static_cast<widget::Dialog*>(dialog)->Init(),
                     "what the build lacks is logged; the rest works and Escape closes it");
  if (!dialog->hasLayout() || !dialog->picturesRead()) {
    delete dialog;
    return false;
  }
  base::IgnoreResult(frames->PushModal(dialog, true), "a deferred push is only queued");
  return true;
}

}  // namespace

void ShowOptionsDialog() {
  if (Game::sInstance && !PushBuilt(new OptionsDialog)) ShowUnreadableScreenMessage();
}

// The message box has no other way to tell the player; its own layout gone,
// or a picture of it, is in the log only.
void ShowMessageBox(const base::WString& messageKey, const base::WString& command) {
  if (Game::sInstance) PushBuilt(new TMessageBox(LocalStrings::Instance()->getString(messageKey), command));
}

void ShowMessageText(const base::WString& text) {
  if (Game::sInstance) PushBuilt(new TMessageBox(text, {}));
}

void ShowUnreadableScreenMessage() { ShowMessageBox(u"screen_unreadable"); }
