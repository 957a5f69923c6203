#include "Platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

#include "Platform/X11Property.h"

namespace platform {

namespace {

bool xErrorCaught = false;

int CatchXError(Display*, XErrorEvent*) {
  xErrorCaught = true;
  return 0;
}

// The window a window manager names as its own on the property, or None.
// A window manager that ended without cleaning up leaves the property
// naming a window that is gone: asking that one is an error, caught here.
Window SupportingWindow(Display* display, Window window, Atom property) {
  const std::vector<unsigned long> named = ReadX11Property(display, window, property, XA_WINDOW, 1);
  return named.size() == 1 ? named[0] : None;
}

}  // namespace

bool IsWindowManaged(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  const Window named = SupportingWindow(display, DefaultRootWindow(display), check);
  if (named == None) return false;
  // The property's window must name itself: only then is its window manager
  // still running.
  XSync(display, False);
  xErrorCaught = false;
  const auto previous = XSetErrorHandler(CatchXError);
  const Window self = SupportingWindow(display, named, check);
  XSync(display, False);
  XSetErrorHandler(previous);
  return !xErrorCaught && self == named;
}

void AskForFullScreen(SDL_Window* window, bool fullScreen) {
  constexpr long kRemove = 0;
  constexpr long kAdd = 1;
  constexpr long kFromAnApplication = 1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom fullScreenState = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  // A window not yet shown says what it wants on itself, for the window
  // manager to read when it shows it.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, xwindow, &attributes) && attributes.map_state == IsUnmapped) {
    if (fullScreen) {
      XChangeProperty(display, xwindow, state, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&fullScreenState), 1);
    } else {
      XDeleteProperty(display, xwindow, state);
    }
    XFlush(display);
    return;
  }
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = xwindow;
  request.xclient.message_type = state;
  request.xclient.format = 32;
  request.xclient.data.l[0] = fullScreen ? kAdd : kRemove;
  request.xclient.data.l[1] = static_cast<long>(fullScreenState);
  request.xclient.data.l[3] = kFromAnApplication;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
}

}  // namespace platform
