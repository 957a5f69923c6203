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

std::uint64_t WindowManagerOf(SDL_Window* window) {
  constexpr std::uint64_t kSystemsOwn = 1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return kSystemsOwn;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return 0;
  const Window named = SupportingWindow(display, DefaultRootWindow(display), check);
  if (named == None) return 0;
  // The property's window must name itself: only then is its window manager
  // still running.
  XSync(display, False);
  xErrorCaught = false;
  const auto previous = XSetErrorHandler(CatchXError);
  const Window self = SupportingWindow(display, named, check);
  XSync(display, False);
  XSetErrorHandler(previous);
  return !xErrorCaught && self == named ? named : 0;
}

}  // namespace platform
