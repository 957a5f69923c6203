/*
 * A widget holds keyboard focus only when it has a frame whose focus widget is that very widget.
 */
#include "Game/Screens/FocusableControl.h"

#include "Core/Widget/Frame.h"

bool HoldsKeyboardFocus(const widget::Widget& widget) {
  const widget::Frame* frame = widget.GetFrame();
  return frame && frame->GetFocusWidget() == &widget;
}
