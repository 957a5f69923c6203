#include "Game/Screens/ModalDialogs.h"

#include "Core/Base/IgnoreResult.h"
#include "Core/Widget/FrameManager.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Game.h"
#include "Game/Screens/OptionsDialog.h"
#include "Game/Screens/TMessageBox.h"

namespace {

// What a dialog does when a picture of its layout cannot be read.
enum class DamagedPicture { kRefused, kLeftOut };

// False when the dialog was not pushed because it had no layout to show or
// was refused for a damaged picture.
bool PushBuilt(TarnwickDialog* dialog, DamagedPicture damaged = DamagedPicture::kRefused) {
  widget::FrameManager* frames = Game::sInstance ? Game::sInstance->GetFrameManager() : nullptr;
  if (!frames) {
    delete dialog;
    return true;
  }
  base::IgnoreResult(static_cast<widget::Dialog*>(dialog)->Init(),
                     "what the build lacks is logged; the rest works and Escape closes it");
  if (!dialog->hasLayout() || (!dialog->picturesRead() && damaged == DamagedPicture::kRefused)) {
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

// The message box has no other way to tell the player: its own layout gone
// is in the log only, and a picture of it that cannot be read is left out
// rather than the message.
void ShowMessageBox(const base::WString& messageKey, const base::WString& command) {
  if (Game::sInstance)
    PushBuilt(new TMessageBox(LocalStrings::Instance()->getString(messageKey), command), DamagedPicture::kLeftOut);
}

void ShowMessageText(const base::WString& text) {
  if (Game::sInstance) PushBuilt(new TMessageBox(text, {}), DamagedPicture::kLeftOut);
}

void ShowUnreadableScreenMessage() { ShowMessageBox(u"screen_unreadable"); }
