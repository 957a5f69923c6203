#pragma once

#include <X11/Xlib.h>

namespace platform {

// A connection of the platform layer's own to the X server the video driver
// shows its windows on, for what SDL reads only once or not at all (the
// monitors as they are now, a window's reparentings); null where video is
// not X11. Made at the first
// call and kept for the process: the lost server ends the game through it
// as through SDL's.
Display* X11DesktopConnection();

}  // namespace platform
