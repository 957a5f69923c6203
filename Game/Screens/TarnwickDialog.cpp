/*
 * Builds the base of the game's modal dialogs. It opens a named layout through the layout helper,
 * places captions centred and fitted in that layout's layer rectangles, and routes keys among the
 * focusable controls. The dialog is disabled from construction until OnShown and again from Hide,
 * and while disabled it ignores every key. openLayout must succeed before addCaption or addText
 * can find any layer.
 */
#include "Game/Screens/TarnwickDialog.h"

#include <algorithm>
#include <vector>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/WidgetListener.h"
#include "Framework/GameApplication.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Game.h"
#include "Game/Screens/ControlKeys.h"
#include "Game/Screens/FocusableControl.h"
#include "Game/Screens/HUDWindow.h"

namespace {

// Extra spacing between characters for every caption that addText makes.
constexpr float kCaptionSpacing = 2.0f;

// Only a FocusableControl that is enabled and accepts focus qualifies; a null or plain widget
// fails the cast and never does.
bool TakesFocus(widget::Widget* widget) {
  const auto* control = dynamic_cast<const FocusableControl*>(widget);
  return control && !widget->IsDisabled() && control->acceptsFocus();
}

// A text of several words wider than its box wraps in it, and what is still
// too big (a long word, too many lines) is scaled down into the box, with
// some of its height left clear so that a label stays on its plate.
void FitInto(layer::TextLayer& text, const math::Rect& box) {
  // The share of the box's height that a text may fill; the rest stays clear.
  constexpr float kUsableHeight = 0.7f;
  // Only text with a space gets a wrap width, since a single word cannot break and can only be
  // scaled.
  if (text.GetText().find(u' ') != base::WString::npos) text.GetFormat().boxWidth = box.width;
  text.UpdateLocalBounds();
  const math::AABB& bounds = text.GetLocalBounds();
  const float width = bounds.max.x - bounds.min.x;
  const float height = bounds.max.y - bounds.min.y;
  // An empty text has no size to divide by, so it keeps its scale.
  if (!(width > 0.0f && height > 0.0f)) return;
  // The scale never grows a text past 1; a 200 by 30 text in a 100 by 40 box gives min(1, 0.5,
  // 28/30) = 0.5.
  const float scale = std::min({1.0f, box.width / width, box.height * kUsableHeight / height});
  text.SetScale(scale, scale, 1.0f);
}

}  // namespace

resource::ResourceHandle<render::Font> DialogFont(GameFont font) {
  // Without a game or window the handle wraps null.
  const GameWindow* window = Game::sInstance ? Game::sInstance->gameWindow() : nullptr;
  return resource::ResourceHandle<render::Font>(window ? window->font(font) : nullptr);
}

TarnwickDialog::TarnwickDialog() {
  // Starts disabled so no control reacts before OnShown.
  base::IgnoreResult(SetDisabled(true), "no child to tell yet");
  // Modal over the whole design area: a press beside the controls is taken
  // here and goes nowhere.
  const framework::GameApplication* application = framework::GameApplication::Instance();
  if (application) {
    const framework::DesignSize& design = application->GetDesignSize();
    SetRect(0.0f, 0.0f, static_cast<float>(design.width), static_cast<float>(design.height));
  }
}

QLResultEnum TarnwickDialog::openLayout(const base::WString& name) {
  framework::GameApplication* application = framework::GameApplication::Instance();
  const QLResultEnum result =
      application ? GameControlHelper::Init(application->GetRender(), name, this, this, nullptr) : QL_FAIL;
  // A layout that opens but has no layers counts as missing, so hasLayout stays false.
  hasLayout_ = result == QL_OK && LayoutHasLayers(GetFolder());
  if (hasLayout_) {
    // The pictures are read here, so picturesRead can report any that failed.
    GetFolder()->ReadPicturesWhole();
    return QL_OK;
  }
  QL_LOG(u"Dialog layout '%s' cannot be opened or has no layers\n").AddArg(name);
  return QL_FAIL;
}

bool TarnwickDialog::picturesRead() const {
  const file::ImageContainer* folder = GetFolder();
  // A dialog without a folder, or with every picture read, counts as read.
  if (!folder || folder->GetUnreadableImageCount() == 0) return true;
  QL_LOG(u"Dialog layout '%s' has %d pictures that could not be read\n")
      .AddArg(folder->GetPath())
      .AddArg(folder->GetUnreadableImageCount());
  return false;
}

QLResultEnum TarnwickDialog::reportBuild(const base::WString& name, QLResultEnum result) {
  // Any nonzero result is logged and passed on unchanged, so the caller can return it.
  if (result) QL_LOG(u"Dialog '%s' stopped building at a missing layer or image\n").AddArg(name);
  return result;
}

QLResultEnum TarnwickDialog::addCaption(const base::WString& layerName, const base::WString& key, GameFont font,
                                        layer::TextLayer** out) {
  return addText(layerName, LocalStrings::Instance()->getString(key), font, out);
}

QLResultEnum TarnwickDialog::addText(const base::WString& layerName, const base::WString& text, GameFont font,
                                     layer::TextLayer** out) {
  // Without an opened layout no layer is found and nothing is created.
  const base::ImageInfo* info = GetFolder() ? GetFolder()->FindImageInfo(layerName) : nullptr;
  if (!info) {
    QL_LOG(u"Dialog caption: no layer '%s'\n").AddArg(layerName);
    return QL_FAIL;
  }
  layer::TextLayer* caption = nullptr;
  // A creation failure is returned as is, and out is left unwritten.
  if (const QLResultEnum result = CreateTextLayer(DialogFont(font), text, gui::kLayerMouseIgnored, nullptr, &caption))
    return result;
  caption->GetFormat().alignment = render::kAlignCenter;
  const math::Rect& box = info->rect;
  // With the centre and middle anchor the text's centre sits at the box's centre, so a box at
  // (100, 50) of 80 by 20 puts it at (140, 60).
  caption->SetPosition(box.x + box.width * 0.5f, box.y + box.height * 0.5f, 0.0f);
  caption->SetAnchor(render::kAnchorCenter, render::kAnchorMiddle);
  caption->GetFormat().characterSpacing = kCaptionSpacing;
  // Fitting comes after alignment and spacing are set, so the measured bounds include them.
  FitInto(*caption, box);
  caption->SnapToPixel();
  if (out) *out = caption;
  return QL_OK;
}

QLResultEnum TarnwickDialog::OnShown() {
  // Enabled before the base's OnShown and the focus search, because a disabled control cannot take
  // focus.
  base::IgnoreResult(SetDisabled(false), "the controls are enabled even where a look lags");
  if (const QLResultEnum result = Dialog::OnShown()) return result;
  // A frame starts focused on itself; the keys belong to its first control.
  if (!TakesFocus(GetFocusWidget())) {
    if (const QLResultEnum result = moveFocus(true)) return result;
  }
  widget::FrameManager* manager = GetManager();
  // Repeats the last mouse move now that the controls are enabled; without a manager nothing is
  // repeated.
  return manager ? manager->RepeatMouseMove() : QL_OK;
}

QLResultEnum TarnwickDialog::Hide(bool deleteAfter) {
  // Disabled before the base hides it, so keys are ignored for the rest of the hide.
  base::IgnoreResult(SetDisabled(true), "the dialog goes whatever its controls answer");
  return Dialog::Hide(deleteAfter);
}

QLResultEnum TarnwickDialog::OnKeyDown(int key) {
  // Before OnShown and after Hide, keys are swallowed and still report success.
  if (IsDisabled()) return QL_OK;
  switch (key) {
    case control_keys::kTab:
    // Tab and Down both move forwards; only Up moves backwards.
    case control_keys::kDown: return moveFocus(true);
    case control_keys::kUp: return moveFocus(false);
    case control_keys::kEscape: return Hide(true);
    default: break;
  }
  widget::Widget* focus = GetFocusWidget();
  // Neither the dialog itself nor a disabled control in focus receives a key.
  const bool onControl = focus && focus != this && !focus->IsDisabled();
  widget::WidgetListener* listener = onControl ? focus->GetListener() : nullptr;
  // Any other key goes to the focused control's listener, and it is dropped when there is none.
  return listener ? listener->OnKeyDown(key) : QL_OK;
}

QLResultEnum TarnwickDialog::moveFocus(bool forwards) {
  std::vector<widget::Widget*> controls;
  // The current focus is kept even when it cannot take focus, so the search can start from its
  // place in the child order.
  for (widget::Widget* child : GetWidgets())
    if (child == GetFocusWidget() || TakesFocus(child)) controls.push_back(child);
  if (controls.empty()) return QL_OK;
  // at stays equal to the size when the focus is not among the children, as when the dialog itself
  // holds it.
  std::size_t at = controls.size();
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (controls[i] == GetFocusWidget()) at = i;
  const std::size_t count = controls.size();
  for (std::size_t step = 1; step <= count; ++step) {
    // With no current place, forwards starts from the last slot and backwards from 0, so the first
    // step lands on the first or the last control; with 3 controls going forwards, start is 2 and
    // (2+1)%3 = 0.
    const std::size_t start = at == count ? (forwards ? count - 1 : 0) : at;
    // Adding count before subtracting keeps the unsigned index from wrapping below zero; start 0,
    // step 1, count 3 gives 2.
    const std::size_t next = forwards ? (start + step) % count : (start + count - step) % count;
    // Each candidate is checked again because the kept focus may not take focus; count steps bring
    // the search back to its start.
    if (TakesFocus(controls[next])) {
      SetFocusWidget(controls[next]);
      return QL_OK;
    }
  }
  return QL_OK;
}
