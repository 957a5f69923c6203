#pragma once

namespace platform {

// Hands the pages of memory freed so far back to the system. The allocator
// keeps what a level's loading and play made and let go as holes in its
// heap, which stay resident and add up from level to level; a moment when
// nobody waits on the next frame, such as a level's end, is the time to give
// them back. The next level's load faults in again only what it uses.
void ReturnFreedMemory();

}  // namespace platform
