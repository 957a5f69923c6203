#pragma once

namespace platform {

// Hands the pages of memory freed so far back to the system. The allocator
// keeps what a level's loading made and let go as holes in its heap, which
// stay resident and add up from level to level; a moment when much was just
// freed, such as a level's start, is the time to give them back.
void ReturnFreedMemory();

}  // namespace platform
