/*
 * Animates a dialog button on each update. Hover and press fades move toward their targets and set
 * the two state images' alphas and the button's scale. Init attaches the look, both images and a
 * layer beneath, then shows the normal state. Activating keys click it as the mouse does.
 */
#include "Game/Screens/TarnwickButton.h"

#include "Core/Base/MathScalar.h"
#include "Game/Screens/ControlKeys.h"
#include "Game/Screens/ControlLook.h"

namespace {

enum Image { kNormal = 0, kOver = 1 };
constexpr float kHoverSpeed = 3.0f;
constexpr float kPressSpeed = 5.0f;
constexpr float kPressedShrink = 0.05f;

}  // namespace

// The two-slot array goes to the base here; slots kNormal and kOver then hold the images that init
// sets.
TarnwickButton::TarnwickButton() { SetStateImages(stateImages_, 2); }

const widget::WidgetClassType& TarnwickButton::ClassType() {
  static const widget::WidgetClassType type(&widget::Button::ClassType());
  return type;
}

QLResultEnum TarnwickButton::init(file::ImageContainer* layout, const base::WString& normalImage,
                                  const base::WString& overImage, const base::WString& belowLayer) {
  if (const QLResultEnum result = control_look::AttachButton(*this, *this, *this, layout)) return result;
  if (const QLResultEnum result = SetStateImage(kNormal, normalImage, nullptr)) return result;
  if (const QLResultEnum result = SetStateImage(kOver, overImage, nullptr)) return result;
  if (const QLResultEnum result = AttachImagesCentered()) return result;
  if (const QLResultEnum result = CreateImageLayerBelow(belowLayer, gui::kLayerMouseIgnored, nullptr, nullptr))
    return result;
  return ShowState(widget::kButtonNormal);
}

QLResultEnum TarnwickButton::OnUpdate(float dt) {
  // At 3 per second a full hover fade takes a third of a second; the press fade, at 5, takes a
  // fifth.
  math::MoveTowards(hoverFade_, kHoverSpeed * dt, control_look::IsLit(*this) ? 1.0f : 0.0f);
  math::MoveTowards(pressFade_, kPressSpeed * dt, GetVisualState() == widget::kButtonPressed ? 1.0f : 0.0f);
  if (stateImages_[kOver]) stateImages_[kOver]->SetAlpha(hoverFade_);
  if (stateImages_[kNormal]) stateImages_[kNormal]->SetAlpha(control_look::CoveredAlpha(hoverFade_));
  // With pressFade at 1 and Eased giving 1, the scale is 1 - 0.05 = 0.95.
  const float scale = 1.0f - kPressedShrink * control_look::Eased(pressFade_);
  SetScale(scale, scale, 1.0f);
  return QL_OK;
}

QLResultEnum TarnwickButton::ShowState(int state) {
  control_look::ShowStateImages(state, stateImages_[kNormal], stateImages_[kOver]);
  return QL_OK;
}

// A key press gives the same dip as a mouse press.
QLResultEnum TarnwickButton::OnKeyDown(int key) {
  if (!control_keys::Activates(key) || IsDisabled()) return QL_OK;
  // Setting the fade straight to 1 makes the dip jump in; OnUpdate then eases it back whenever the
  // visual state is not pressed.
  pressFade_ = 1.0f;
  return Click();
}
