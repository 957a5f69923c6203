/*
 * A two-state switch whose selected, unselected and hover images are cross-faded each frame. Two
 * fades drive this: hoverFade_ follows whether the switch is lit, and selectedFade_ follows
 * selected_. setSelected takes the button listener off the unselected and hover images while the
 * switch is selected, so a selected switch does not click. init must run first, since it attaches
 * the images and draws the first frame.
 */
#include "Game/Screens/TarnwickSwitchButton.h"

#include "Core/Base/MathScalar.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Widget/TrapHitTestListener.h"
#include "Game/Screens/ControlKeys.h"
#include "Game/Screens/ControlLook.h"

namespace {

enum Image { kSelected = 0, kUnselected = 1, kHover = 2 };
// hoverFade_ changes at this rate per second, so a full hover fade takes a third of a second.
constexpr float kHoverSpeed = 3.0f;
// A full selection fade takes 0.2 s.
constexpr float kSelectSpeed = 5.0f;
// A full hover grows the switch by a tenth, to a scale of 1.1.
constexpr float kHoverGrowth = 0.1f;

}  // namespace

TarnwickSwitchButton::TarnwickSwitchButton() { SetStateImages(stateImages_, 3); }

const widget::WidgetClassType& TarnwickSwitchButton::ClassType() {
  static const widget::WidgetClassType type(&widget::Button::ClassType());
  return type;
}

QLResultEnum TarnwickSwitchButton::init(file::ImageContainer* layout, const base::WString& unselectedImage,
                                        const base::WString& hoverImage, const base::WString& selectedImage,
                                        const base::WString& belowLayer) {
  if (const QLResultEnum result = control_look::AttachButton(*this, *this, *this, layout)) return result;
  layer::ImageLayer* selected = nullptr;
  if (const QLResultEnum result = SetStateImage(kSelected, selectedImage, &selected)) return result;
  // The selected image gets the trap listener, so presses on it stop there.
  if (selected) selected->SetListener(GetTrapListener());
  if (const QLResultEnum result = SetStateImage(kUnselected, unselectedImage, nullptr)) return result;
  if (const QLResultEnum result = SetStateImage(kHover, hoverImage, nullptr)) return result;
  if (const QLResultEnum result = AttachImagesCentered()) return result;
  if (const QLResultEnum result = CreateImageLayerBelow(belowLayer, gui::kLayerMouseIgnored, nullptr, nullptr))
    return result;
  if (const QLResultEnum result = ShowState(widget::kButtonNormal)) return result;
  // OnUpdate(0) changes no fade; it only sets the alphas and scale from the starting fades.
  return OnUpdate(0.0f);
}

void TarnwickSwitchButton::setSelected(bool selected) {
  selected_ = selected;
  // When selected, the unselected and hover images lose the button listener; when unselected, they
  // get it back.
  layer::HitTestListener* listener = selected ? nullptr : static_cast<widget::ButtonMediator*>(this);
  for (const int image : {kUnselected, kHover})
    if (stateImages_[image]) stateImages_[image]->SetListener(listener);
}

QLResultEnum TarnwickSwitchButton::OnUpdate(float dt) {
  math::MoveTowards(hoverFade_, kHoverSpeed * dt, control_look::IsLit(*this) ? 1.0f : 0.0f);
  math::MoveTowards(selectedFade_, kSelectSpeed * dt, selected_ ? 1.0f : 0.0f);
  // The unselected and hover images fade out as the switch becomes selected.
  const float unselected = 1.0f - selectedFade_;
  if (stateImages_[kHover]) stateImages_[kHover]->SetAlpha(unselected * hoverFade_);
  if (stateImages_[kUnselected])
    stateImages_[kUnselected]->SetAlpha(unselected * control_look::CoveredAlpha(hoverFade_));
  // The selected image is whole after a tenth of its fade, before the others
  // have gone.
  if (stateImages_[kSelected]) stateImages_[kSelected]->SetAlpha(selectedFade_ < 0.1f ? selectedFade_ * 10.0f : 1.0f);
  const float scale = 1.0f + kHoverGrowth * control_look::Eased(hoverFade_);
  SetScale(scale, scale, 1.0f);
  return QL_OK;
}

QLResultEnum TarnwickSwitchButton::ShowState(int state) {
  // Only the unselected and hover images follow the button state.
  control_look::ShowStateImages(state, stateImages_[kUnselected], stateImages_[kHover]);
  return QL_OK;
}

QLResultEnum TarnwickSwitchButton::OnKeyDown(int key) {
  // A selected switch ignores activating keys, just as it ignores clicks.
  if (!control_keys::Activates(key) || IsDisabled() || selected_) return QL_OK;
  return Click();
}
