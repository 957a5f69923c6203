#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform {

// Which window manager looks after the window now, as the window managers'
// common convention names it: the window it keeps as its own on the root
// window, which names itself while that window manager runs. A window manager
// started again, or another in its place, names another. 0 where none runs on
// X11; other video drivers manage their windows themselves and are always the
// same.
std::uint64_t WindowManagerOf(SDL_Window* window);

// Whether a window manager looks after the window: one that can grant full
// screen when asked. With none, nobody answers a request for full screen,
// and SDL waits in vain for the answer.
inline bool IsWindowManaged(SDL_Window* window) { return WindowManagerOf(window) != 0; }

// Asks the window manager to hold the window full screen, or to let it go,
// as the window managers' common convention has a program ask: the window
// manager covers the monitor with the window and draws no frame round it.
// SDL would ask the same, but then takes the window for the size of the
// display as it was when video started, and keeps that size after the
// display changed. Nothing is asked elsewhere than on X11.
void AskForFullScreen(SDL_Window* window, bool fullScreen);

}  // namespace platform
