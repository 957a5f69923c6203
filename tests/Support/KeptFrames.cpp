#include "Platform/GraphicsDevice.h"

namespace {

// Tests look at frames once the game has presented them, which a window's own
// back buffer no longer holds: every device of a test keeps them off-screen.
// The device's tests choose the window again where that is what they test.
[[maybe_unused]] const bool kFramesKept = [] {
  platform::GraphicsDevice::KeepFramesAfterPresent(true);
  return true;
}();

}  // namespace
