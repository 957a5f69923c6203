/*
 * Small helpers the dialog controls share: fade curves, the swap of mouse hits between a button's
 * normal and over layers, and the steps that bind a button widget to its control.
 */
#include "Game/Screens/ControlLook.h"

#include <cmath>
#include <numbers>

#include "Core/Gui/GameControl.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/ButtonMediator.h"
#include "Framework/GameApplication.h"

namespace control_look {

// A half cosine: 0.5 gives 0.5, and 0.25 gives about 0.15.
float Eased(float fade) { return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * fade); }

// The alpha falls linearly over the last tenth: 0.95 gives 0.5, and 1 gives 0.
float CoveredAlpha(float fade) { return fade <= 0.9f ? 1.0f : 1.0f - (fade - 0.9f) * 10.0f; }

bool IsLit(const widget::Button& button) {
  const int state = button.GetVisualState();
  return state == widget::kButtonHover || state == widget::kButtonPressed;
}

void ShowStateImages(int state, layer::Layer* normal, layer::Layer* over) {
  if (state != widget::kButtonNormal && state != widget::kButtonHover && state != widget::kButtonPressed) return;
  if (normal) normal->SetHitTestable(state == widget::kButtonNormal);
  if (over) over->SetHitTestable(state != widget::kButtonNormal);
}

QLResultEnum AttachButton(gui::GameControl& control, widget::Button& button, widget::ButtonMediator& mediator,
                          file::ImageContainer* layout) {
  // A nonzero result from the mediator stops the attach before the layer is set.
  if (const QLResultEnum result = mediator.Attach(&button, false)) return result;
  button.SetLayer(&control, false, false);
  framework::GameApplication* application = framework::GameApplication::Instance();
  // Without an application there is no renderer to build the layers with.
  if (!application) return QL_FAIL;
  return control.InitWithFolder(application->GetRender(), layout, &button, &mediator, nullptr, false);
}

}  // namespace control_look
