#pragma once

#include "Core/Base/WString.h"
#include "Core/Gui/GameControl.h"
#include "Core/Widget/Slider.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"
#include "Game/Screens/FocusableControl.h"

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class ParticlesLayer;
}  // namespace layer
class SliderLayer;

// A horizontal slider of a dialog: the bar is lit from its left end up to
// the thumb, a glint plays while the mouse is on it. The thumb is dragged,
// or glides to a press on the bar; the value is committed when the mouse
// lets go (or when the glide ends after that), and tracked in between. The
// left and right arrows step it by a tenth of its range while it holds the
// keyboard focus.
class TarnwickSlider : public gui::GameControl,
                       public widget::Slider,
                       public widget::WidgetListener,
                       public widget::WidgetHitTestListener,
                       public FocusableControl {
 public:
  TarnwickSlider();
  ~TarnwickSlider() override;

  static const widget::WidgetClassType& ClassType();
  const widget::WidgetClassType& GetClassType() const override { return ClassType(); }

  // Both layers are needed; a bar not longer than its thumb leaves the thumb
  // fixed at the bar's left end, which is logged.
  QLResultEnum init(file::ImageContainer* layout, const base::WString& barLayer, const base::WString& thumbLayer);
  // The thumb's holder at x, in the control's space; the bar lit up to it.
  void placeThumb(float x);

  QLResultEnum UpdateView() override;
  QLResultEnum OnUpdate(float dt) override;
  QLResultEnum OnCapturedMouseUp(widget::MouseCapture& capture, const math::Point3& point, int button) override;
  QLResultEnum OnCapturedMouseDrag(widget::MouseCapture& capture, const math::Point3& point) override;
  QLResultEnum OnCaptureCancelled(widget::MouseCapture& capture) override;
  QLResultEnum OnKeyDown(int key) override;
  void GetCaptureInfo(const math::Point3& point, widget::MouseCapture& capture) override;
  bool acceptsFocus() const override { return true; }

  float thumbX() const;
  float thumbMinX() const { return thumbMinX_; }
  float thumbMaxX() const { return thumbMaxX_; }
  bool isGlintRunning() const { return glintRunning_; }

 private:
  QLResultEnum loadBar(const base::WString& name);
  QLResultEnum loadThumb(const base::WString& name);
  void addGlint();
  float valueAt(float x) const;
  float clampToTravel(float x) const;
  // The pointer in the control's space, less the grip on the thumb.
  float dragX(const widget::MouseCapture& capture, const math::Point3& point) const;
  bool animating() const { return animationDuration_ > 0.0f; }
  // The glide towards a press on the bar, eased; the value tracked on the
  // way and committed at its end once the mouse has let go.
  QLResultEnum advanceAnimation(float dt);

  layer::ImageLayer* thumb_ = nullptr;
  layer::Layer* stateImages_[2] = {};
  SliderLayer* bar_ = nullptr;
  layer::ParticlesLayer* glint_ = nullptr;
  float thumbMinX_ = 0.0f;
  float thumbMaxX_ = 0.0f;
  float halfThumbWidth_ = 0.0f;
  float pressFade_ = 0.0f;
  bool glintRunning_ = false;
  bool dragging_ = false;
  float animationStartX_ = 0.0f;
  float animationTargetX_ = 0.0f;
  float animationDuration_ = 0.0f;
  float animationElapsed_ = 0.0f;
};
