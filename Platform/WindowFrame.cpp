#include "Platform/WindowFrame.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "Platform/Video.h"
#include "Platform/WindowManager.h"
#include "Platform/X11Property.h"

namespace platform {

namespace {

// A window manager answers within a few milliseconds; a busy one is given
// more, but a start does not wait on one that never answers.
constexpr auto kAnswerTime = std::chrono::milliseconds(250);

std::optional<WindowFrame>& Overridden() {
  static std::optional<WindowFrame> frame;
  return frame;
}

bool Supports(Display* display, const char* name) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom wanted = XInternAtom(display, name, True);
  if (supported == None || wanted == None) return false;
  const std::vector<unsigned long> atoms =
      ReadX11Property(display, DefaultRootWindow(display), supported, XA_ATOM, 4096);
  return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

// Left, right, top and bottom; a frame wider than any screen is none that a
// window manager means.
std::optional<WindowFrame> ReadFrame(Display* display, Window window, Atom extents) {
  const std::vector<unsigned long> sides = ReadX11Property(display, window, extents, XA_CARDINAL, 4);
  if (sides.size() != 4 || std::any_of(sides.begin(), sides.end(), [](unsigned long side) { return side > 4096; }))
    return std::nullopt;
  return WindowFrame{static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
                     static_cast<int>(sides[3])};
}

// The window manager's common convention: a window not yet shown asks for
// the frame it would get, which the window manager writes on it.
std::optional<WindowFrame> AskWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return WindowFrame{};
  if (!IsWindowManaged(window)) return WindowFrame{};
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  if (!Supports(display, "_NET_REQUEST_FRAME_EXTENTS")) return std::nullopt;
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = xwindow;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
  do {
    if (const std::optional<WindowFrame> frame = ReadFrame(display, xwindow, extents)) return frame;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

std::optional<WindowFrame> NoneIfEmpty(const WindowFrame& frame) {
  if (frame == WindowFrame{}) return std::nullopt;
  return frame;
}

}  // namespace

// SDL keeps what the window manager last wrote on the window, so asking
// costs no trip to the X server.
std::optional<WindowFrame> DrawnWindowFrame(SDL_Window* window) {
  if (Overridden()) return NoneIfEmpty(*Overridden());
  WindowFrame frame;
  if (!window || SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
    return std::nullopt;
  return NoneIfEmpty(frame);
}

void OverrideWindowFrame(std::optional<WindowFrame> frame) { Overridden() = frame; }

std::optional<WindowFrame> EstimateWindowFrame(int clientWidth, int clientHeight) {
  if (Overridden()) return *Overridden();
  const char* driver = EnsureVideo() ? SDL_GetCurrentVideoDriver() : nullptr;
  if (!driver || std::strcmp(driver, "x11") != 0) return WindowFrame{};
  // A window of the kind the game shows, never shown itself: the window
  // manager answers for the properties a window carries.
  SDL_Window* probe =
      SDL_CreateWindow("", 0, 0, std::max(clientWidth, 1), std::max(clientHeight, 1), SDL_WINDOW_HIDDEN);
  if (!probe) return std::nullopt;
  const std::optional<WindowFrame> frame = AskWindowManager(probe);
  SDL_DestroyWindow(probe);
  return frame;
}

}  // namespace platform
