/*
 * Builds a horizontal slider from two layout layers: a bar image drawn up to the thumb, and a
 * thumb hung in a holder layer whose x runs between thumbMinX_ and thumbMaxX_ and maps linearly
 * onto the slider's range. A press on the thumb starts a drag that keeps the grip offset. A press
 * on the bar starts an eased glide towards it, and dragging during the glide only moves the
 * glide's target. Values are tracked while the thumb moves and committed on release, at the end of
 * a glide after release, on arrow keys and in init. OnUpdate runs each frame and drives the glint,
 * the press shrink and the glide, and init must run first.
 */
#include "Game/Screens/TarnwickSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/MathScalar.h"
#include "Core/Base/TextConversion.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Framework/GameApplication.h"
#include "Game/Screens/ControlKeys.h"
#include "Game/Screens/ControlLook.h"
#include "Game/Screens/SliderLayer.h"

namespace {

// Slots of stateImages_: the bar, and the holder that carries the thumb.
enum Image { kBar = 0, kThumbHolder = 1 };
// The name of the particle effect that addGlint looks up.
constexpr const char* kGlintEffect = "blik_1";
constexpr std::int32_t kGlintLoops = 1;
// The thumb's centre sits this far right of its holder.
constexpr float kThumbOffset = 2.0f;
// Glide speed in x units per second, so a 100-unit glide lasts 0.5 s.
constexpr float kGlideSpeed = 200.0f;
// Rate of pressFade_ per second, so a full press fades in within 0.1 s.
constexpr float kPressSpeed = 10.0f;
// A full press shrinks the holder to 95%.
constexpr float kPressedShrink = 0.05f;
// An arrow key steps a tenth of the range, which is 10 on a 0..100 slider.
constexpr float kKeyStepShare = 0.1f;

// A point of a layer's space in the space of one of its ancestors.
math::Point3 InAncestorSpace(const layer::Layer* layer, math::Point3 point, const layer::Layer* ancestor) {
  // Applies each layer's scale and then its position, stopping below the ancestor; a point at x 10
  // in a layer at x 50 scaled by 2 becomes 70.
  for (; layer && layer != ancestor; layer = layer->GetParent()) {
    const math::Point3& scale = layer->GetScale();
    const math::Point3& position = layer->GetPosition();
    point = {position.x + point.x * scale.x, position.y + point.y * scale.y, position.z + point.z * scale.z};
  }
  return point;
}

}  // namespace

// The two state image slots are handed over empty, and init fills them.
TarnwickSlider::TarnwickSlider() : WidgetHitTestListener(this) { SetStateImages(stateImages_, 2); }

// The thumb hangs in its holder, which the state images take with them.
TarnwickSlider::~TarnwickSlider() { delete thumb_; }

const widget::WidgetClassType& TarnwickSlider::ClassType() {
  // Registered as a kind of Slider.
  static const widget::WidgetClassType type(&widget::Slider::ClassType());
  return type;
}

QLResultEnum TarnwickSlider::init(file::ImageContainer* layout, const base::WString& barLayer,
                                  const base::WString& thumbLayer) {
  framework::GameApplication* application = framework::GameApplication::Instance();
  if (!application) return QL_FAIL;
  widget::Slider::SetLayer(this, false, false);
  widget::Slider::SetListener(this, false);
  if (const QLResultEnum result = InitWithFolder(application->GetRender(), layout, this, this, nullptr, false))
    return result;
  layer::Layer::SetListener(this);
  if (const QLResultEnum result = loadBar(barLayer)) return result;
  if (const QLResultEnum result = loadThumb(thumbLayer)) return result;
  if (const QLResultEnum result = AttachImagesCentered()) return result;
  // Integer division, so a thumb 31 wide gives 15.
  halfThumbWidth_ = static_cast<float>(thumb_->GetImage()->GetWidth() / 2);
  thumbMinX_ = bar_->GetPosition().x + halfThumbWidth_;
  // Bar at x 0 and 200 wide with a thumb 20 wide: min is 10 and max is 10 + 180 - 2 = 188.
  thumbMaxX_ =
      thumbMinX_ + static_cast<float>(bar_->GetImage()->GetWidth() - thumb_->GetImage()->GetWidth()) - kThumbOffset;
  if (thumbMaxX_ <= thumbMinX_) {
    QL_LOG(u"Slider '%s': the bar is not longer than its thumb; the thumb stays at its left end\n").AddArg(barLayer);
    // A collapsed travel makes valueAt return the minimum for every x.
    thumbMaxX_ = thumbMinX_;
  }
  addGlint();
  // The slider starts at its maximum value.
  return CommitValue(GetMaximum(), true);
}

QLResultEnum TarnwickSlider::loadBar(const base::WString& name) {
  std::unique_ptr<render::Image> image;
  base::ImageInfo info;
  // An empty name fails without asking the renderer.
  const QLResultEnum result =
      name.empty() ? QL_FAIL
                   : framework::GameApplication::Instance()->GetRender()->CreateImage(name, GetFolder(), &image, &info);
  if (result) {
    QL_LOG(u"Slider: no bar layer '%s'\n").AddArg(name);
    return result;
  }
  // placeThumb later cuts the width of this layer's source rectangle to light the bar up to the
  // thumb.
  bar_ = new SliderLayer;
  bar_->setSourceRect({0.0f, 0.0f, static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())});
  bar_->SetImage(image.release(), true);
  bar_->SetPosition(info.rect.x, info.rect.y, 0.0f);
  bar_->SetListener(static_cast<widget::WidgetHitTestListener*>(this));
  return PutStateImage(kBar, bar_, info.rect);
}

QLResultEnum TarnwickSlider::loadThumb(const base::WString& name) {
  math::Rect rect;
  const QLResultEnum result = name.empty() ? QL_FAIL : LoadImageLayer(name, rect, thumb_);
  if (result) {
    QL_LOG(u"Slider: no thumb layer '%s'\n").AddArg(name);
    return result;
  }
  // The thumb is centred kThumbOffset right of its holder, so the holder's x is the thumb's centre
  // less the offset.
  thumb_->SetPosition(kThumbOffset - rect.width * 0.5f, -rect.height * 0.5f, 0.0f);
  auto* holder = new layer::Layer;
  // Paired with the thumb's offset, this leaves the thumb exactly where the layout drew it.
  holder->SetPosition(rect.x + rect.width * 0.5f - kThumbOffset, rect.y + rect.height * 0.5f, 0.0f);
  holder->AddChild(thumb_);
  // The holder, not the thumb, is the state image, so moving or scaling it carries the thumb.
  return PutStateImage(kThumbHolder, holder, rect);
}

// Without its effect the slider works the same, only without the glint.
void TarnwickSlider::addGlint() {
  render::ParticleSystem* particles = render::ParticleSystem::Existing();
  std::unique_ptr<render::ParticleEmitter> emitter = particles ? particles->CreateEmitter(kGlintEffect) : nullptr;
  if (!emitter) {
    QL_LOG(u"Slider: no particle effect '%s'; it shows no glint\n")
        .AddArg(base::ToWide(kGlintEffect, base::kEncodingUtf8));
    return;
  }
  emitter->SetLoopMode(kGlintLoops);
  glint_ = new layer::ParticlesLayer;
  glint_->SetEmitter(emitter.release(), true);
  // Mouse-ignored, so the glint never takes a press.
  base::IgnoreResult(AddLayer(glint_, gui::kLayerMouseIgnored, nullptr),
                     "the helper adopts the layer whatever it answers");
}

float TarnwickSlider::thumbX() const {
  return stateImages_[kThumbHolder] ? stateImages_[kThumbHolder]->GetPosition().x : 0.0f;
}

void TarnwickSlider::placeThumb(float x) {
  // Does nothing until init has made both layers.
  if (!bar_ || !stateImages_[kThumbHolder]) return;
  stateImages_[kThumbHolder]->SetX(x);
  // The bar is lit from its left edge to the holder's x, and never by a negative width.
  bar_->setSourceWidth(std::max(0.0f, x - bar_->GetPosition().x));
  // The glint follows the thumb.
  if (glint_ && glint_->GetEmitter()) glint_->GetEmitter()->SetPosition(x, 0.0f, 0);
}

float TarnwickSlider::valueAt(float x) const {
  const float travel = thumbMaxX_ - thumbMinX_;
  if (travel <= 0.0f) return GetMinimum();
  // Linear: with travel 10..188 and range 0..100, x 99 gives 50.
  return GetMinimum() + (GetMaximum() - GetMinimum()) * (x - thumbMinX_) / travel;
}

float TarnwickSlider::clampToTravel(float x) const { return std::clamp(x, thumbMinX_, thumbMaxX_); }

QLResultEnum TarnwickSlider::UpdateView() {
  const float range = GetMaximum() - GetMinimum();
  // An empty range puts the thumb at its left end; a value outside the range is clamped to an end.
  const float share = range == 0.0f ? 0.0f : std::clamp((GetValue() - GetMinimum()) / range, 0.0f, 1.0f);
  placeThumb(thumbMinX_ + (thumbMaxX_ - thumbMinX_) * share);
  return QL_OK;
}

void TarnwickSlider::GetCaptureInfo(const math::Point3& point, widget::MouseCapture& capture) {
  // The press arrives in the space of the dispatching layer and is carried up into the slider's
  // space to compare with the holder.
  const math::Point3 press = InAncestorSpace(GetDispatchingLayer(), point, this);
  const float holderX = thumbX();
  dragging_ = true;
  float grab = 0.0f;
  // On the thumb there is no glide, and the grab keeps the pointer's offset so the thumb does not
  // jump.
  if (GetHitLayer() == thumb_) {
    animationStartX_ = animationTargetX_ = holderX;
    animationDuration_ = 0.0f;
    grab = press.x - holderX;
  } else {
    animationStartX_ = holderX;
    animationTargetX_ = clampToTravel(press.x);
    // The glide is timed by distance, and a zero distance gives no glide at all.
    animationDuration_ = std::abs(animationTargetX_ - animationStartX_) / kGlideSpeed;
  }
  animationElapsed_ = 0.0f;
  // The grab offset is stored in the capture, and dragX subtracts it.
  capture.Set(this, this, {grab, 0.0f, 0.0f}, true);
}

float TarnwickSlider::dragX(const widget::MouseCapture& capture, const math::Point3& point) const {
  math::Point3 local;
  ToLocal(point, local);
  // Grabbing 3 right of the holder and dragging to 100 puts the holder at 97.
  return clampToTravel(local.x - capture.grabPoint.x);
}

QLResultEnum TarnwickSlider::OnCapturedMouseDrag(widget::MouseCapture& capture, const math::Point3& point) {
  if (const QLResultEnum result = WidgetListener::OnCapturedMouseDrag(capture, point)) return result;
  if (!dragging_) return QL_OK;
  const float x = dragX(capture, point);
  // During a glide a drag only retargets it.
  if (animating()) {
    animationTargetX_ = x;
    return QL_OK;
  }
  placeThumb(x);
  return TrackValue(valueAt(x), false);
}

QLResultEnum TarnwickSlider::OnCapturedMouseUp(widget::MouseCapture& capture, const math::Point3& point, int button) {
  const float x = dragX(capture, point);
  if (const QLResultEnum result = WidgetListener::OnCapturedMouseUp(capture, point, button)) return result;
  // A release during a glide commits nothing here; advanceAnimation commits at the glide's end,
  // since dragging_ is already false by then.
  const bool commits = dragging_ && !animating();
  dragging_ = false;
  if (!commits) return QL_OK;
  placeThumb(x);
  return CommitValue(valueAt(x), false);
}

// The press never ended: the thumb goes back to the committed value.
QLResultEnum TarnwickSlider::OnCaptureCancelled(widget::MouseCapture& capture) {
  if (const QLResultEnum result = WidgetListener::OnCaptureCancelled(capture)) return result;
  dragging_ = false;
  // Stops any glide, and UpdateView puts the thumb back at the held value.
  animationDuration_ = animationElapsed_ = 0.0f;
  return UpdateView();
}

QLResultEnum TarnwickSlider::OnKeyDown(int key) {
  // Arrow keys are ignored during a drag so they cannot fight it.
  if ((key != control_keys::kLeft && key != control_keys::kRight) || IsDisabled() || dragging_) return QL_OK;
  const float step = (GetMaximum() - GetMinimum()) * kKeyStepShare * (key == control_keys::kLeft ? -1.0f : 1.0f);
  // Cancels a glide so it cannot overwrite the stepped value.
  animationDuration_ = animationElapsed_ = 0.0f;
  // Clamped, so from 95 on 0..100 Right gives 100.
  return CommitValue(std::clamp(GetValue() + step, GetMinimum(), GetMaximum()), true);
}

QLResultEnum TarnwickSlider::OnUpdate(float dt) {
  render::ParticleEmitter* emitter = glint_ ? glint_->GetEmitter() : nullptr;
  if (emitter) emitter->Update(dt);
  const bool glint = IsHovered() || IsCaptured() || animating();
  // The emitter's state changes only when the wanted glint flips; stopping lets it finish rather
  // than cut off.
  if (glint != glintRunning_) {
    glintRunning_ = glint;
    if (emitter) emitter->SetState(glint ? render::ParticleEmitter::kRunning : render::ParticleEmitter::kFinishing);
  }
  // pressFade_ rises only while the thumb is held without a glide.
  math::MoveTowards(pressFade_, kPressSpeed * dt, dragging_ && !animating() ? 1.0f : 0.0f);
  if (layer::Layer* holder = stateImages_[kThumbHolder]) {
    const float scale = 1.0f - kPressedShrink * pressFade_;
    holder->SetScale(scale, scale, 1.0f);
  }
  // The glide advances last, after this frame's scale is set.
  return advanceAnimation(dt);
}

QLResultEnum TarnwickSlider::advanceAnimation(float dt) {
  if (!animating()) return QL_OK;
  // Elapsed is capped at the duration, so the final frame lands on the target.
  animationElapsed_ = std::min(animationElapsed_ + dt, animationDuration_);
  if (animationElapsed_ < animationDuration_) {
    // The share of time is eased by control_look::Eased before it moves the thumb.
    const float share = control_look::Eased(animationElapsed_ / animationDuration_);
    const float x = animationStartX_ + (animationTargetX_ - animationStartX_) * share;
    placeThumb(x);
    return TrackValue(valueAt(x), false);
  }
  const float x = animationTargetX_;
  // Zeroing the duration ends animating().
  animationDuration_ = animationElapsed_ = 0.0f;
  placeThumb(x);
  // Released meanwhile: the glide's end is the value; still held, the drag
  // goes on from there.
  return dragging_ ? TrackValue(valueAt(x), false) : CommitValue(valueAt(x), false);
}
