#include "Platform/Session.h"

#include <SDL.h>
#include <malloc.h>

namespace platform {
namespace {

// The largest block glibc still takes from its heap rather than mapping anew.
constexpr int kLargestHeapBlock = 1 << 20;
// The free memory glibc keeps at the top of its heap rather than giving back.
constexpr int kKeptFreeMemory = 64 << 20;

// A level's files and decoding and the software rasteriser's block for each
// draw that follows a texture change are buffers made and freed again many
// times. Mapped afresh or given back to the system, each page of them faults
// in zero-filled once more; kept in the heap, the next buffer of that size
// reuses them. Most of a level start was those faults, and a frame of
// thousands of such draws cost 15 times as much. Pictures are larger: the
// menus' and the HUD's of 1 to 4 MB, a level's background and the loading
// picture 4 to 5 MB, the sprite sheet 15. In the heap, the holes each left
// were taken by the small allocations of what came next, the next pictures
// went on top, and the heap grew, its free pages resident again as play went
// on (after three levels 5 MiB higher); mapped on their own, they go back
// when freed. Above 1 MB a level's first click faults in no more pages than
// above 4 MB. A level start is no faster with 512 MB kept than with 64 MB,
// which bounds what the process holds back. Set here only: the process's
// heap is no one part's to tune.
void KeepLargeBlocksForReuse() {
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
}

}  // namespace

bool Startup() {
  KeepLargeBlocksForReuse();
  return SDL_Init(SDL_INIT_EVENTS) == 0;
}

void Shutdown() { SDL_Quit(); }

}  // namespace platform
