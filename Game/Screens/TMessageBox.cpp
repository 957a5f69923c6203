/*
 * Builds a message dialog from its layout: the back image, the centred message text, and one or
 * two captioned buttons. Any failed build step stops Init and goes through reportBuild. A click
 * hides the dialog, and OK with a command passes the command to the map.
 */
#include "Game/Screens/TMessageBox.h"

#include "Core/Base/IgnoreResult.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/TarnwickButton.h"

namespace {

constexpr const char16_t* kLayout = u"kp/data/mm";
constexpr const char16_t* kMessageLayer = u"text/message";
// The message and a lone button sit on the centre line, OK at 396 to its left and cancel at 636 to
// its right.
constexpr float kCentreX = 512.0f;
constexpr float kMessageY = 400.0f;
constexpr float kButtonY = 520.0f;
constexpr float kCancelX = 636.0f;
constexpr float kOkX = 396.0f;

}  // namespace

TMessageBox::TMessageBox(const base::WString& message, const base::WString& command)
    : message_(message), command_(command) {}

TMessageBox::~TMessageBox() { base::IgnoreResult(RemoveAll(true, true), "the dialog is going"); }

QLResultEnum TMessageBox::Init() {
  if (const QLResultEnum result = openLayout(kLayout)) return result;
  if (const QLResultEnum result = CreateImageLayer(u"back", gui::kLayerMouseIgnored, nullptr, nullptr))
    return reportBuild(kLayout, result);
  layer::TextLayer* message = nullptr;
  if (const QLResultEnum result = addText(kMessageLayer, message_, GameFont::kMain42c, &message))
    return reportBuild(kLayout, result);
  message->SetPosition(kCentreX, kMessageY, 0.0f);
  message->SnapToPixel();
  // Without a command only first_ is built, centred, and second_ stays null.
  if (command_.empty()) return reportBuild(kLayout, addButton(first_, kCentreX, u"button/b1_cancel/label", u"b1_ok"));
  QLResultEnum result = addButton(first_, kCancelX, u"button/b1_cancel/label", u"b1_cancel");
  // OK is tried only after cancel is built; a failed cancel leaves second_ null.
  if (!result) result = addButton(second_, kOkX, u"button/b1_ok/label", u"b1_ok");
  return reportBuild(kLayout, result);
}

QLResultEnum TMessageBox::addButton(TarnwickButton*& slot, float x, const base::WString& labelLayer,
                                    const base::WString& labelKey) {
  auto* button = new TarnwickButton;
  if (const QLResultEnum result =
          button->init(GetFolder(), u"button/b1_normal", u"button/b1_over", u"button/b1_ok/label")) {
    // A failed init deletes the button and leaves slot as it was.
    delete button;
    return result;
  }
  button->SetButtonListener(this);
  slot = button;
  if (const QLResultEnum result = AddChild(button)) return result;
  button->SetPosition(x, kButtonY, 0.0f);
  layer::TextLayer* label = nullptr;
  if (const QLResultEnum result = addCaption(labelLayer, labelKey, GameFont::kMain80, &label)) return result;
  label->SetPosition(x, kButtonY, 0.0f);
  label->SnapToPixel();
  return QL_OK;
}

QLResultEnum TMessageBox::OnButtonClick(widget::Button* button) {
  w4::SoundTags::Instance()->Play(kClickSoundTag);
  // The click sound plays for any button, but only this box's two buttons go on.
  if (button != first_ && button != second_) return QL_OK;
  // If hiding fails, the command is not handed on.
  if (const QLResultEnum result = Hide(true)) return result;
  KpMap* map = Game::sInstance ? Game::sInstance->getMap() : nullptr;
  // Only OK, second_, hands the command to the map, and only while a game with a map is running.
  if (button == second_ && map) map->onMessageBoxCommand(command_);
  return QL_OK;
}
