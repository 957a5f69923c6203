#pragma once

union SDL_Event;
struct SDL_Window;

namespace platform {

// Asks the X server to say when its screen changes size (xrandr, a laptop
// docked or undocked) and when the window manager's work area changes: SDL
// keeps the size it read at its start and says nothing of either. Elsewhere
// nothing is asked.
void WatchDisplaySize(SDL_Window* window);

// Whether the event says that the displays changed: one came or went, or the
// screen has another size than when last said.
bool IsDisplayChange(const SDL_Event& event);

// Whether the event says that the window manager's work area changed: a
// panel came or went, or the window manager took in a display's new size,
// which it may do well after the X server told the screen's.
bool IsWorkAreaChange(const SDL_Event& event);

}  // namespace platform
