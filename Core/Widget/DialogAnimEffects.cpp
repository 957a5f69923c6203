/*
 * Loads a dialog's show and hide animations, either once when the configuration is read or each
 * time effects are made, and plays them on the dialog's layer. Each animation must have exactly
 * one track. Start builds a layer player for that track, and OnUpdate advances the time by dt,
 * clamped at the end time. When the show ends the dialog is told it is shown and a waiting hide
 * starts; when the hide ends the dialog closes and the effects finish.
 */
#include "Core/Widget/DialogAnimEffects.h"

#include <tinyxml2.h>

#include <cmath>

#include "Core/Animation/LayerAnim.h"
#include "Core/Base/TextConversion.h"
#include "Core/Layer/Layer.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogEffectsManager.h"

namespace widget {

namespace {

bool HasOneTrack(const AnimHandle& anim) { return anim && anim->GetTracks().size() == 1; }

}  // namespace

QLResultEnum LoadDialogAnimation(const base::WString& path, AnimHandle& handle) {
  handle = resource::ResourceManager::Instance()->Get<animation::AnimData>(path);
  if (!handle) return QL_FAIL;
  handle->SetRender(DialogEffectsManager::Instance()->GetRender());
  // An animation that the cache already holds loaded is reused without reading the file again.
  return handle->IsLoaded() ? QL_OK : handle->Load();
}

QLResultEnum DialogAnimEffectsData::Load(const tinyxml2::XMLElement& element) {
  const char* show = element.Attribute("show_anim_data");
  if (!show) return QL_FAIL;
  const char* hide = element.Attribute("hide_anim_data");
  if (!hide) return QL_FAIL;
  showPath_ = base::ToWide(show, base::kEncodingUtf8);
  hidePath_ = base::ToWide(hide, base::kEncodingUtf8);
  // Only the attribute's presence matters; any value, even an empty one, turns preloading on.
  preload_ = element.Attribute("preload") != nullptr;
  if (!preload_) return QL_OK;
  // Show loads before hide; the first failure records its path for GetUnreadableFile and stops,
  // leaving the other unloaded.
  for (const auto& [path, anim] : {std::pair{&showPath_, &showAnim_}, std::pair{&hidePath_, &hideAnim_}}) {
    if (const QLResultEnum result = LoadDialogAnimation(*path, *anim)) {
      unreadableFile_ = *path;
      return result;
    }
  }
  return QL_OK;
}

QLResultEnum DialogAnimEffectsData::CreateEffects(Dialog* dialog, DialogEffects*& effects) {
  auto made = std::make_unique<DialogAnimEffects>();
  if (const QLResultEnum result = made->Init(dialog, *this)) return result;
  // Ownership passes to the caller only on success; on failure the unique_ptr deletes the
  // half-made effects and effects stays as it was.
  effects = made.release();
  return QL_OK;
}

DialogAnimEffects::DialogAnimEffects() = default;

DialogAnimEffects::~DialogAnimEffects() = default;

QLResultEnum DialogAnimEffects::SetDialog(Dialog*) { return QL_FAIL; }

QLResultEnum DialogAnimEffects::Init(Dialog* dialog, const DialogAnimEffectsData& data) {
  StoreDialog(dialog);
  // Preloaded data shares its handles; otherwise each effects object loads through the cache on
  // its own.
  if (data.Preloads()) {
    showAnim_ = data.GetShowAnim();
    hideAnim_ = data.GetHideAnim();
  } else {
    if (const QLResultEnum result = LoadDialogAnimation(data.GetShowPath(), showAnim_)) return result;
    if (const QLResultEnum result = LoadDialogAnimation(data.GetHidePath(), hideAnim_)) return result;
  }
  // Checked after loading, so a file that loads but has zero or several tracks still gives
  // QL_FAIL.
  return HasOneTrack(showAnim_) && HasOneTrack(hideAnim_) ? QL_OK : QL_FAIL;
}

QLResultEnum DialogAnimEffects::Start(const AnimHandle& anim, State state) {
  Dialog* dialog = GetDialog();
  if (!HasOneTrack(anim) || !dialog || !dialog->GetLayer()) return QL_FAIL;
  player_ = std::make_unique<animation::LayerAnim>(dialog->GetLayer(), anim->GetTracks().front().get());
  time_ = anim->GetStartTime();
  endTime_ = anim->GetEndTime();
  // A file's times that the clock would never reach end the animation at
  // once rather than leave the dialog waiting for ever.
  if (!std::isfinite(time_)) time_ = 0.0f;
  // E.g. a start of NaN and an end of infinity become 0 and 0, so the first update reaches the end
  // at once.
  if (!std::isfinite(endTime_)) endTime_ = time_;
  // The first frame is applied at once, so the layer takes the start pose before any update; state
  // changes only when that succeeds.
  if (const QLResultEnum result = player_->Apply(time_)) return result;
  state_ = state;
  return QL_OK;
}

QLResultEnum DialogAnimEffects::StartShow() { return Start(showAnim_, kShowing); }

QLResultEnum DialogAnimEffects::StartHide() {
  // During the show a hide only sets a flag; OnUpdate starts the hide when the show ends.
  if (state_ == kShowing) {
    hideRequested_ = true;
    return QL_OK;
  }
  return Start(hideAnim_, kHiding);
}

QLResultEnum DialogAnimEffects::OnUpdate(float dt) {
  if ((state_ != kShowing && state_ != kHiding) || !player_) return QL_OK;
  Dialog* dialog = GetDialog();
  if (!dialog) {
    // Detached: the layer the player drives may be gone.
    player_.reset();
    return QL_OK;
  }
  time_ += dt;
  // Clamped so the last pose applied is the end pose: end 0.5, time 0.2 and dt 0.7 apply 0.5 and
  // end the animation.
  if (time_ >= endTime_) time_ = endTime_;
  if (const QLResultEnum result = player_->Apply(time_)) return result;
  if (time_ < endTime_) return QL_OK;
  player_.reset();
  if (state_ == kShowing) {
    if (const QLResultEnum result = dialog->OnShown()) return result;
    // State is kShown before StartHide runs, so the waiting hide starts instead of being deferred
    // again.
    state_ = kShown;
    if (!hideRequested_) return QL_OK;
    hideRequested_ = false;
    return StartHide();
  }
  // Finish and kClosed follow only when Close succeeds.
  if (const QLResultEnum result = dialog->Close()) return result;
  state_ = kClosed;
  Finish();
  return QL_OK;
}

}  // namespace widget
