/*
 * Drives a task's updates with measured frame times until it finishes and has no children.
 */
#include "Core/App/Win32/ThreadWin32.h"

#include "Core/App/Timer.h"
#include "Core/Base/IgnoreResult.h"

namespace app {

void ThreadWin32::Run() {
  TimerLocal timer;
  timer.Start();
  while (!(IsFinished() && IsChildless())) {
    timer.Tick();
    // Paused, the loop still ticks but skips updates.
    if (!paused_)
      base::IgnoreResult(Update(timer.GetDt()), "a failed pass is dropped where it failed; the next one starts afresh");
  }
}

}  // namespace app
