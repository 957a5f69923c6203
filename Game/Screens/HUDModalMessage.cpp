#include "Game/Screens/HUDModalMessage.h"

#include "Core/Base/Format.h"
#include "Core/Base/LogMessage.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTutorial.h"
#include "Game/RunningGameMap.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/ProfileNameText.h"

namespace {

constexpr const char16_t* kLayout = u"kp/data/mm";
// A message has no cancel button, so its OK button moves to the middle.
constexpr float kLoneOkShift = 120.0f;

}  // namespace

HUDModalMessage::HUDModalMessage(const base::WString& caption, const base::WString& message,
                                 std::int32_t stateToRestore)
    : HUDButtonListWindow(kLayout, ButtonFonts::kPlayLarge), restoreState(stateToRestore) {
  drawLayer = 1;
  showImage(u"input", false);
  // Without a caption the panel shows no empty band for one.
  showImage(u"caption_back", !caption.empty());
  setText(u"caption", caption);
  setText(u"message", message);
  if (buttonList.size() < 2) {
    QL_LOG(u"Layout '%s' needs a cancel and an OK button; it has %d\n")
        .AddArg(kLayout)
        .AddArg(static_cast<int>(buttonList.size()));
    return;
  }
  buttonList[0]->enabled = false;
  buttonList[1]->shiftX = kLoneOkShift;
}

HUDModalMessage::~HUDModalMessage() {
  if (restoreState == -1) return;
  if (KpMap* map = RunningGameMap()) map->screenState = restoreState;
}

void HUDModalMessage::update(float dt) {
  HUDButtonListWindow::update(dt);
  takeGamePointer();
}

HUDModalDialog::HUDModalDialog(const base::WString& caption, const base::WString& message)
    : HUDModalMessage(caption, message, -1) {
  if (buttonList.size() < 2) return;
  buttonList[0]->enabled = true;
  buttonList[1]->shiftX = 0.0f;
}

// The press states stay as they are: the release only answers the question.
// A closed dialog may still hear releases until its owner deletes it, and
// the question must not be answered twice.
void HUDModalDialog::onMouseUp(std::int32_t x, std::int32_t y) {
  if (!isOpen) return;
  if (!buttonList.empty() && buttonList[0]->contains(x, y)) {
    onCancel();
  } else if (buttonList.size() > 1 && buttonList[1]->contains(x, y)) {
    onConfirm();
  }
}

// The question names the warden it deletes, a long name cut so that the
// caption keeps to its one line above the panel's rule.
HUDConfirmProfileDeletionDialog::HUDConfirmProfileDeletionDialog()
    : HUDModalDialog(LocalStrings::Instance()->getString(u"profile_delete_caption"),
                     LocalStrings::Instance()->getString(u"profile_delete_message")) {
  const KpMap* map = RunningGameMap();
  const base::WString name = map && map->profile ? map->profile->getDisplayName() : base::WString();
  const base::WString question = LocalStrings::Instance()->getString(u"profile_delete_caption");
  const auto naming = [&question](const base::WString& shown) {
    WideFormat caption(question);
    caption.AddString(shown).Finish();
    return caption.Text();
  };
  const auto box = anchors.find(u"caption");
  render::Font* captionFont = fontOf(u"caption");
  setText(u"caption", naming(box != anchors.end() && captionFont
                                 ? profile_name_text::ShownWithin(name, *captionFont, box->second->width, naming)
                                 : profile_name_text::Shown(name)));
}

void HUDConfirmProfileDeletionDialog::onConfirm() {
  HUDModalDialog::onConfirm();
  KpMap* map = RunningGameMap();
  if (!map) return;
  if (map->profile) map->profile->deleteCurrentProfile();
  // The profiles screen beneath shows the names that are left.
  if (HUDWindow* beneath = map->hud ? map->hud->topWindow() : nullptr) beneath->refresh();
}

HUDConfirmTutorialCancelDialog::HUDConfirmTutorialCancelDialog()
    : HUDModalDialog(LocalStrings::Instance()->getString(u"tutorial_skip_caption"),
                     LocalStrings::Instance()->getString(u"tutorial_skip_message")) {}

void HUDConfirmTutorialCancelDialog::onConfirm() {
  HUDModalDialog::onConfirm();
  KpTutorial::instance()->skip();
}

void HUDConfirmTutorialCancelDialog::onCancel() {
  HUDModalDialog::onCancel();
  KpTutorial::instance()->cancelSkip();
}
