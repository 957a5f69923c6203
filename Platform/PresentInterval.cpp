/*
 * Picks immediate presentation when LF_UNPACED_FRAMES is set at all, whatever its value.
 */
#include "Platform/PresentInterval.h"

#include <cstdlib>

namespace platform {

PresentInterval PresentIntervalOfRun() {
  return std::getenv("LF_UNPACED_FRAMES") ? PresentInterval::kImmediate : PresentInterval::kDisplay;
}

}  // namespace platform
