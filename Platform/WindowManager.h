#pragma once

struct SDL_Window;

namespace platform {

// Whether a window manager looks after the window: one that can grant full
// screen when asked. On X11 that is one that says so on the root window, as
// the window managers' common convention has it; with none, nobody answers a
// request for full screen. Other video drivers grant it themselves.
bool IsWindowManaged(SDL_Window* window);

// Asks the window manager to hold the window full screen, or to let it go,
// as the window managers' common convention has a program ask: the window
// manager covers the monitor with the window and draws no frame round it.
// SDL would ask the same, but then takes the window for the size of the
// display as it was when video started, and keeps that size after the
// display changed. Nothing is asked elsewhere than on X11.
void AskForFullScreen(SDL_Window* window, bool fullScreen);

}  // namespace platform
