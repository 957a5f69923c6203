#pragma once

union SDL_Event;
struct SDL_Window;

namespace platform {

// Asks the X server to say when its screen changes size (xrandr, a laptop
// docked or undocked): SDL keeps the size it read at its start and says
// nothing of it. Elsewhere nothing is asked.
void WatchDisplaySize(SDL_Window* window);

// Whether the event says that the displays changed: one came or went, or the
// screen has another size than when last said.
bool IsDisplayChange(const SDL_Event& event);

}  // namespace platform
