#include "Platform/Video.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

// Xlib ends the process when the X server goes away (the player's session
// ends), but through exit(), whose handlers shut the game down and so ask the
// lost server again: Xlib then waits for it for ever, spinning. The player's
// data is written whenever it changes, so ending at once loses nothing.
int EndWithoutDisplay(Display*) {
  constexpr char kMessage[] = "The connection to the display was lost; the game ends\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  _exit(1);
}

}  // namespace

bool EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(EndWithoutDisplay);
  return true;
}

std::string VideoDriverName() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver ? driver : "";
}

}  // namespace platform
