#include "Platform/FrameWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "Platform/X11Desktop.h"

namespace platform {

namespace {

enum class Framing {
  kSettled,
  // The window manager that framed the window ended; none has framed it since.
  kLeft,
  // Another one framed it; the program has not placed it since.
  kFramedAnew,
};

struct Watched {
  WindowId id = 0;
  Window window = None;
  Framing framing = Framing::kSettled;
};

struct Watch {
  std::vector<Watched> windows;
  // The mark a window manager puts on every window it manages.
  Atom managedState = None;
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

Watched* Find(WindowId id) {
  auto& windows = TheWatch().windows;
  const auto found = std::ranges::find(windows, id, &Watched::id);
  return found == windows.end() ? nullptr : &*found;
}

Watched* FindX(Window window) {
  auto& windows = TheWatch().windows;
  const auto found = std::ranges::find(windows, window, &Watched::window);
  return found == windows.end() ? nullptr : &*found;
}

Window XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return None;
  return info.info.x11.window;
}

// The X server takes the window of a window manager that ended back to the
// root. A window manager marks every window it manages once it has framed
// it and put it in its place, whether it reparents it into a frame or not.
void Hear(Display* display, const XEvent& event, std::vector<WindowId>* framedAnew) {
  if (event.type == ReparentNotify && event.xreparent.parent == DefaultRootWindow(display)) {
    if (Watched* watched = FindX(event.xreparent.window)) watched->framing = Framing::kLeft;
    return;
  }
  if (event.type != PropertyNotify || event.xproperty.atom != TheWatch().managedState ||
      event.xproperty.state != PropertyNewValue)
    return;
  Watched* watched = FindX(event.xproperty.window);
  if (!watched || watched->framing != Framing::kLeft) return;
  watched->framing = Framing::kFramedAnew;
  framedAnew->push_back(watched->id);
}

}  // namespace

void WatchFraming(SDL_Window* window) {
  const Window xwindow = XWindowOf(window);
  Display* display = xwindow == None ? nullptr : X11DesktopConnection();
  if (!display) return;
  // What SDL asks of the window on its own connection stays as it is.
  XSelectInput(display, xwindow, StructureNotifyMask | PropertyChangeMask);
  TheWatch().managedState = XInternAtom(display, "WM_STATE", False);
  TheWatch().windows.push_back({SDL_GetWindowID(window), xwindow});
}

void ForgetFraming(SDL_Window* window) {
  if (window)
    std::erase_if(TheWatch().windows, [id = SDL_GetWindowID(window)](const Watched& w) { return w.id == id; });
}

std::vector<WindowId> TakeWindowsFramedAnew() {
  std::vector<WindowId> framedAnew;
  if (TheWatch().windows.empty()) return framedAnew;
  Display* display = X11DesktopConnection();
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    Hear(display, event, &framedAnew);
  }
  return framedAnew;
}

bool IsBeingFramedAnew(WindowId window) {
  const Watched* watched = Find(window);
  return watched && watched->framing != Framing::kSettled;
}

void FramingPlaced(WindowId window) {
  Watched* watched = Find(window);
  if (watched && watched->framing == Framing::kFramedAnew) watched->framing = Framing::kSettled;
}

}  // namespace platform
