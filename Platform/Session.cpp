#include "Platform/Session.h"

#include <SDL.h>
#include <malloc.h>

namespace platform {
namespace {

// The largest block glibc still takes from its heap rather than mapping anew.
constexpr int kLargestHeapBlock = 4 << 20;
// The free memory glibc keeps at the top of its heap rather than giving back.
constexpr int kKeptFreeMemory = 64 << 20;

// A level's files and decoding and the software rasteriser's block for each
// draw that follows a texture change are buffers of up to a few megabytes,
// made and freed again many times. Mapped afresh or given back to the
// system, each page of them faults in zero-filled once more; kept in the
// heap, the next buffer of that size reuses them. Most of a level start was
// those faults, and a frame of thousands of such draws cost 15 times as
// much. A level's pictures are larger (the background and the loading
// picture 4 to 5 MB, the sprite sheet 15): in the heap, the holes each
// level's left were taken by the small allocations of the next level's load,
// its own pictures went on top, and the heap grew from level to level, its
// free pages resident again as play went on (the whole campaign's peak 8 MiB
// higher); mapped on their own, they go back when freed. A level start is no
// faster with 512 MB kept than with 64 MB, which bounds what the process
// holds back. Set here only: the process's heap is no one part's to tune.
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
