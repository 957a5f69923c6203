/*
 * Shows and closes a dialog through optional effects. OnShow asks the effects manager for effects
 * by the dialog's name, and SetEffects attaches them to the frame manager and starts the show, or
 * calls OnShown at once when there are none. Hide records whether to delete after closing, then
 * lets the effects play their hide or closes straight away.
 */
#include "Core/Widget/Dialog.h"

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/DialogEffects.h"
#include "Core/Widget/FrameManager.h"

namespace widget {

Dialog::Dialog() : WidgetHitTestListener(this) {
  SetListener(this, true);
  GetRectLayer()->SetListener(this);
}

Dialog::~Dialog() { DetachEffects(); }

QLResultEnum Dialog::Init() { return QL_OK; }
QLResultEnum Dialog::OnShown() { return QL_OK; }

QLResultEnum Dialog::Close() {
  FrameManager* manager = GetManager();
  // The removal is queued (last argument true), so the dialog stays on the stack until the
  // manager's next update.
  return manager ? manager->RemoveFrame(this, deleteAfterClose_, true) : QL_OK;
}

QLResultEnum Dialog::Hide(bool deleteAfter) {
  deleteAfterClose_ = deleteAfter;
  return effects_ ? effects_->StartHide() : Close();
}

QLResultEnum Dialog::SetEffects(DialogEffects* effects) {
  // Earlier effects are detached before new ones are taken, so at most one set is attached.
  DetachEffects();
  if (!effects) return OnShown();
  FrameManager* manager = GetManager();
  if (!manager) {
    // Nothing would run them: shown at once instead.
    QL_LOG(u"Dialog::SetEffects: the dialog is not on a frame manager's stack\n");
    delete effects;
    return OnShown();
  }
  effects_ = effects;
  manager->AddChild(effects);
  return effects->StartShow();
}

QLResultEnum Dialog::OnShow() {
  // A dialog without a name skips the lookup and shows at once.
  if (name_.empty()) return SetEffects(nullptr);
  DialogEffects* effects = nullptr;
  // A nonzero result ends the show; otherwise effects may be null, which SetEffects treats as
  // none.
  if (const QLResultEnum result = DialogEffectsManager::Instance()->CreateEffects(*this, effects)) return result;
  return SetEffects(effects);
}

QLResultEnum Dialog::OnDetach() {
  DetachEffects();
  return QL_OK;
}

void Dialog::ForgetEffects(const DialogEffects& effects) {
  // Only a pointer that still names these effects is cleared, so a notice from older effects
  // leaves newer ones attached.
  if (effects_ == &effects) effects_ = nullptr;
}

void Dialog::DetachEffects() {
  if (!effects_) return;
  base::IgnoreResult(effects_->Detach(), "detaching only lets go");
  effects_ = nullptr;
}

}  // namespace widget
