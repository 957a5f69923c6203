#pragma once

#include <optional>
#include <string>

namespace platform {

// Starts this program again, in this same process, with the C library's heap
// on transparent huge pages, unless it already runs so, the system offers
// none, the process runs another program's file that runs this one (the
// dynamic loader started by hand, valgrind) or runs with privileges of its
// own (set-user-ID, set-group-ID, file capabilities); returns only then. It
// starts again at most once: the new start goes on as it is. A page first
// touched costs a fault, and on a virtual machine a fault costs microseconds:
// a heap of 2 MiB pages takes the start's, a level's and the driver's buffers
// in a few thousand faults instead of tens of thousands. The C library reads
// that setting only when a program starts, hence the new start. Call it first
// in main, before anything is opened or started.
void RestartWithHugePageHeap(char* const* argv);

// The C library's settings to start again with, given those this start had
// (null when none): none when they already say whether the heap is on huge
// pages, the player's or a parent's choice, which also ends the restarts.
std::optional<std::string> SettingsWithHugePageHeap(const char* given);

}  // namespace platform
