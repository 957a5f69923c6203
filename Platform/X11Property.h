#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace platform {

// The 32-bit items of a window's property of the given type, at most
// maxItems of them; none when the property is missing, of another type or
// cannot be read.
std::vector<unsigned long> ReadX11Property(Display* display, Window window, Atom property, Atom type, long maxItems);

}  // namespace platform
