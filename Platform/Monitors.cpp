#include "Platform/Monitors.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include "Platform/Video.h"
#include "Platform/X11Desktop.h"
#include "Platform/X11Property.h"

namespace platform {

namespace {

std::optional<std::vector<MonitorBounds>>& Overridden() {
  static std::optional<std::vector<MonitorBounds>> monitors;
  return monitors;
}

// The part of the monitor the work area leaves, or the whole monitor where
// they do not meet.
void TakeWorkArea(MonitorBounds* monitor, int left, int top, int width, int height) {
  const int workLeft = std::max(monitor->left, left);
  const int workTop = std::max(monitor->top, top);
  const int workRight = std::min(monitor->left + monitor->width, left + width);
  const int workBottom = std::min(monitor->top + monitor->height, top + height);
  if (workRight <= workLeft || workBottom <= workTop) return;
  monitor->workLeft = workLeft;
  monitor->workTop = workTop;
  monitor->workWidth = workRight - workLeft;
  monitor->workHeight = workBottom - workTop;
}

// The work area the window manager gives the current desktop: left, top,
// width, height; none without a window manager that says.
std::vector<unsigned long> ReadWorkArea(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Atom current = XInternAtom(display, "_NET_CURRENT_DESKTOP", True);
  const Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
  if (workArea == None) return {};
  const std::vector<unsigned long> desktop =
      current == None ? std::vector<unsigned long>{} : ReadX11Property(display, root, current, XA_CARDINAL, 1);
  const unsigned long index = desktop.size() == 1 ? desktop[0] : 0;
  // A window manager keeps a few desktops; more are none a player uses.
  if (index >= 64) return {};
  const std::vector<unsigned long> areas =
      ReadX11Property(display, root, workArea, XA_CARDINAL, static_cast<long>(4 * (index + 1)));
  if (areas.size() < 4 * (index + 1)) return {};
  return {areas.begin() + static_cast<long>(4 * index), areas.begin() + static_cast<long>(4 * (index + 1))};
}

// SDL reads the monitors once, when video starts: a display whose
// resolution changes later (xrandr, a laptop docked or undocked) is asked
// of the X server itself, as the window managers' convention lays it out.
std::optional<std::vector<MonitorBounds>> ListX11Monitors() {
  Display* display = X11DesktopConnection();
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!display || !XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
      major * 100 + minor < 105)
    return std::nullopt;
  int count = 0;
  XRRMonitorInfo* found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (!found) return std::nullopt;
  const std::vector<unsigned long> work = ReadWorkArea(display);
  std::vector<MonitorBounds> monitors;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& info = found[i];
    MonitorBounds monitor{info.x, info.y,     info.width,  info.height,      info.x,
                          info.y, info.width, info.height, info.primary != 0};
    if (work.size() == 4)
      TakeWorkArea(&monitor, static_cast<int>(work[0]), static_cast<int>(work[1]), static_cast<int>(work[2]),
                   static_cast<int>(work[3]));
    monitors.push_back(monitor);
  }
  XRRFreeMonitors(found);
  if (monitors.empty()) return std::nullopt;
  return monitors;
}

std::vector<MonitorBounds> ListSdlMonitors() {
  std::vector<MonitorBounds> monitors;
  if (!EnsureVideo()) return monitors;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds;
    SDL_Rect usable;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) break;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    // SDL numbers the primary display first.
    monitors.push_back({bounds.x, bounds.y, bounds.w, bounds.h, usable.x, usable.y, usable.w, usable.h, i == 0});
  }
  return monitors;
}

}  // namespace

void OverrideMonitors(std::optional<std::vector<MonitorBounds>> monitors) { Overridden() = std::move(monitors); }

std::vector<MonitorBounds> ListMonitors() {
  if (Overridden()) return *Overridden();
  if (std::optional<std::vector<MonitorBounds>> monitors = ListX11Monitors()) return *monitors;
  return ListSdlMonitors();
}

}  // namespace platform
