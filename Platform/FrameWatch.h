#pragma once

#include <vector>

#include "Platform/Message.h"

struct SDL_Window;

namespace platform {

// Hears, on X11, when the window manager that framed a window ends and when
// one frames it anew. The X server then takes the window back to the root
// where its client area stood, and a window manager that starts again puts
// its frame there, which moves the window by the frame's width and caption:
// that move is the window manager's, not a place the player chose. SDL hears
// the window's return to the root but passes it on to no one (it takes a
// reparenting that follows an unmap out of its queue), so it is heard on the
// platform's own connection. Elsewhere nothing is heard.
void WatchFraming(SDL_Window* window);
void ForgetFraming(SDL_Window* window);

// The windows a window manager has framed anew since the last call, after
// the one that framed them ended: it marked them as managed, as it does once
// it has framed a window and put it in its place.
std::vector<WindowId> TakeWindowsFramedAnew();

// Whether a move of the window now is the window manager's: from the end of
// the one that framed it until the program places the window itself in the
// frame of the next.
bool IsBeingFramedAnew(WindowId window);

// The program placed the window itself: its moves from now on are the
// player's, or answers to the program.
void FramingPlaced(WindowId window);

}  // namespace platform
