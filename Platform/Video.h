#pragma once

#include <string>

namespace platform {

// Brings up the display side of SDL on first use.
bool EnsureVideo();
// The display side SDL drew on ("x11", "offscreen"…): a software renderer
// costs each its own memory. Empty before it is brought up.
std::string VideoDriverName();

}  // namespace platform
