/*
 * Routes the application's input into the widget system. Mouse events go to the frame manager.
 * Keys and characters go to the listener of the focused widget in the active frame. Touches are
 * replayed as left-button mouse events at the touch point. When the frame manager or the focused
 * listener is missing, each handler returns QL_OK and drops the event. ToDesign turns a window
 * point into design coordinates through the layout, taking the window's current client size into
 * account.
 */
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/Widget.h"
#include "Core/Widget/WidgetListener.h"
#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"

namespace framework {

namespace {

// The listener of the active frame's keyboard focus, if there is one.
widget::WidgetListener* FocusListener(const widget::FrameManager* frames) {
  // Each step tolerates a missing link in the chain, so no frame manager, no active frame, no
  // focused widget or no listener all end in nullptr.
  const widget::Frame* active = frames ? frames->GetActiveFrame() : nullptr;
  const widget::Widget* focus = active ? active->GetFocusWidget() : nullptr;
  return focus ? focus->GetListener() : nullptr;
}

}  // namespace

// The renderer reads the window's size at each present, so a window resized
// from outside shows the frame stretched over it; the mouse reads it alike.
input::Point GameApplication::ToDesign(input::Point window) const {
  // Without a window there is no client size to read, so the layout's own mapping is used
  // unchanged.
  if (!window_) return layout_.ToDesign(window);
  int width = 0;
  int height = 0;
  // The size is read again on every call, so a window resized since the layout was made still maps
  // points onto the design space.
  window_->GetNativeWindow().GetClientSize(&width, &height);
  return layout_.ToDesign(window, static_cast<float>(width), static_cast<float>(height));
}

QLResultEnum GameApplication::OnMouseDown(const input::Point& point, int button) {
  return frameManager_ ? frameManager_->OnMouseDown(point, button) : QL_OK;
}

QLResultEnum GameApplication::OnMouseUp(const input::Point& point, int button) {
  return frameManager_ ? frameManager_->OnMouseUp(point, button) : QL_OK;
}

QLResultEnum GameApplication::OnMouseDoubleClick(const input::Point& point, int button) {
  return frameManager_ ? frameManager_->OnMouseDoubleClick(point, button) : QL_OK;
}

QLResultEnum GameApplication::OnMouseMove(const input::Point& point) {
  return frameManager_ ? frameManager_->OnMouseMove(point) : QL_OK;
}

QLResultEnum GameApplication::OnMouseDrag(const input::Point& point) {
  return frameManager_ ? frameManager_->OnMouseDrag(point) : QL_OK;
}

QLResultEnum GameApplication::OnMouseWheel(const input::Point& point, int delta) {
  return frameManager_ ? frameManager_->OnMouseWheel(point, static_cast<std::int16_t>(delta)) : QL_OK;
}

// Leaving the window is not forwarded; any press still held is ended only by a later up or cancel.
QLResultEnum GameApplication::OnMouseLeave(const input::Point&) { return QL_OK; }

QLResultEnum GameApplication::OnKeyDown(int key) {
  widget::WidgetListener* listener = FocusListener(frameManager_.get());
  return listener ? listener->OnKeyDown(key) : QL_OK;
}

QLResultEnum GameApplication::OnKeyUp(int key) {
  widget::WidgetListener* listener = FocusListener(frameManager_.get());
  return listener ? listener->OnKeyUp(key) : QL_OK;
}

QLResultEnum GameApplication::OnChar(char16_t unit) {
  widget::WidgetListener* listener = FocusListener(frameManager_.get());
  return listener ? listener->OnChar(unit) : QL_OK;
}

// A touch is the left button at the first touch point.
QLResultEnum GameApplication::OnTouchBegin(const input::Touch& touch) { return OnMouseDown(touch.point, 1); }

// A touch that moves is always pressed, so it arrives as a drag rather than a plain move.
QLResultEnum GameApplication::OnTouchMove(const input::Touch& touch) { return OnMouseDrag(touch.point); }

QLResultEnum GameApplication::OnTouchEnd(const input::Touch& touch) { return OnMouseUp(touch.point, 1); }

// A cancelled touch is delivered as a release at its last point, so the frame manager sees the
// press end just as it would for a lifted finger.
QLResultEnum GameApplication::OnTouchCancel(const input::Touch& touch) { return OnMouseUp(touch.point, 1); }

QLResultEnum GameApplication::OnMouseCancel(const input::Point&) {
  // The point is not passed on; the frame manager is only told that the press was cancelled.
  return frameManager_ ? frameManager_->OnMouseCancel() : QL_OK;
}

}  // namespace framework
