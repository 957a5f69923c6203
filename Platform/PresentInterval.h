#pragma once

namespace platform {

// When the device's Present shows a frame.
enum class PresentInterval {
  kImmediate,  // at once: frames come as fast as they are drawn
  kDisplay,    // at the display's refresh: its vertical sync, else the device's own pacing
};

// At the display's refresh, unless the environment has LF_UNPACED_FRAMES:
// runs that step frames as fast as they can, tests and benchmarks, set it.
PresentInterval PresentIntervalOfRun();

}  // namespace platform
