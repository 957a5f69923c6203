/*
 * Watches the X root window for the size and property changes that SDL does not report.
 * WatchDisplaySize records the screen's size and asks for those events, which arrive as SDL system
 * window-manager events. IsDisplayChange and IsWorkAreaChange then sort each event.
 * IsDisplayChange compares a root resize with the recorded size, so that only a real change
 * counts.
 */
#include "Platform/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

ScreenSize& LastScreenSize() {
  static ScreenSize size;
  return size;
}

// The root window's own notice of its new size, which the X server sends for
// every change of the screen's size, twice for some.
bool IsRootResize(const XEvent& event) {
  if (event.type != ConfigureNotify || event.xconfigure.window != DefaultRootWindow(event.xconfigure.display))
    return false;
  ScreenSize& last = LastScreenSize();
  // A resize to the size already recorded is ignored, such as the second notice of a single
  // change.
  if (event.xconfigure.width == last.width && event.xconfigure.height == last.height) return false;
  last = {event.xconfigure.width, event.xconfigure.height};
  return true;
}

const XEvent* X11EventOf(const SDL_Event& event) {
  // The result is null for anything but an X11 system event that has its message attached.
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return nullptr;
  return &event.syswm.msg->msg.x11.event;
}

}  // namespace

void WatchDisplaySize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, root, &attributes)) return;
  LastScreenSize() = {attributes.width, attributes.height};
  // What SDL asked of the root window is kept.
  XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask | PropertyChangeMask);
  // SDL drops system window-manager events unless they are enabled.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool IsDisplayChange(const SDL_Event& event) {
  if (event.type == SDL_DISPLAYEVENT)
    return event.display.event == SDL_DISPLAYEVENT_CONNECTED || event.display.event == SDL_DISPLAYEVENT_DISCONNECTED;
  const XEvent* x11 = X11EventOf(event);
  return x11 && IsRootResize(*x11);
}

bool IsWorkAreaChange(const SDL_Event& event) {
  const XEvent* x11 = X11EventOf(event);
  if (!x11 || x11->type != PropertyNotify || x11->xproperty.window != DefaultRootWindow(x11->xproperty.display))
    return false;
  // The lookup only finds an atom that already exists; if none was ever made, XInternAtom returns
  // None, which no property event carries.
  return x11->xproperty.atom == XInternAtom(x11->xproperty.display, "_NET_WORKAREA", True);
}

}  // namespace platform
