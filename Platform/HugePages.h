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

// Whether the memory the process touches from now on may come in the heap's
// huge pages. A huge page is held whole from the first byte written in it:
// the parts of blocks their owners never write (the shader compiler's pools
// at the start) and the free holes between blocks are held with it, and the
// kernel gathers small pages of the heap into huge ones as the evening goes
// on, 5 to 7 MiB more at an evening's peak. Their gain is the faults a
// player waits on, those of a level's load; everywhere else small pages
// cost the player nothing. The process starts with them refused
// (platform::Startup). Without the system's setting for it, this does
// nothing.
void AllowHugePages(bool allowed);

// The C library's settings to start again with, given those this start had
// (null when none): none when they already say whether the heap is on huge
// pages, the player's or a parent's choice, which also ends the restarts.
std::optional<std::string> SettingsWithHugePageHeap(const char* given);

}  // namespace platform
