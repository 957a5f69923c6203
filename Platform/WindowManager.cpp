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

}  // namespace platform
