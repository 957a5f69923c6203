#pragma once

struct SDL_Window;

namespace platform {

// Whether a window manager looks after the window: one that can grant full
// screen when asked. On X11 that is one that says so on the root window, as
// the window managers' common convention has it; with none, nobody answers a
// request for full screen, and SDL waits in vain for the answer. Other video
// drivers grant it themselves.
bool IsWindowManaged(SDL_Window* window);

}  // namespace platform
