/*
 * Opens a second X connection once, lazily, only when SDL's video driver is x11; otherwise the
 * result is null.
 */
#include "Platform/X11Desktop.h"

#include <SDL.h>

#include <cstring>

#include "Platform/Video.h"

namespace platform {

Display* X11DesktopConnection() {
  static Display* const connection = []() -> Display* {
    if (!EnsureVideo() || std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return nullptr;
    return XOpenDisplay(nullptr);
  }();
  return connection;
}

}  // namespace platform
