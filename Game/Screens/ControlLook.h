#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WString.h"

namespace file {
class ImageContainer;
}
namespace layer {
class Layer;
}
namespace gui {
class GameControl;
}
namespace widget {
class Button;
class ButtonMediator;
}  // namespace widget

// What the dialog controls share: how their fades turn into looks, and how
// a button control is tied to its widget.
namespace control_look {

// 0 at 0, 1 at 1, slow at both ends.
float Eased(float fade);
// An image a fade-in covers stays whole until the fade's last tenth, so that
// nothing shows through while the two cross.
float CoveredAlpha(float fade);

// Hovered, pressed, or in the keyboard focus.
bool IsLit(const widget::Button& button);
// State 0 (normal) lets the normal image take the mouse, hover and pressed
// the over image; other states change nothing.
void ShowStateImages(int state, layer::Layer* normal, layer::Layer* over);

// The control's own layer becomes the button's, the mediator takes the
// button's mouse, and the control's layout builder makes its layers from
// the layout (not owned) for the mediator.
QLResultEnum AttachButton(gui::GameControl& control, widget::Button& button, widget::ButtonMediator& mediator,
                          file::ImageContainer* layout);

}  // namespace control_look
