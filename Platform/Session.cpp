#include "Platform/Session.h"

#include <SDL.h>
#include <malloc.h>

namespace platform {
namespace {

// The largest block glibc still takes from its heap rather than mapping anew.
constexpr int kLargestHeapBlock = 32 << 20;
// The free memory glibc keeps at the top of its heap rather than giving back.
constexpr int kKeptFreeMemory = 64 << 20;

// A level's pictures, an atlas or a decoded document are buffers of many
// megabytes, made and freed again at every level start, and the software
// rasteriser allocates and frees a large block for each draw that follows a
// texture change. Mapped afresh or given back to the system, each page of
// them faults in zero-filled once more; kept in the heap, the next buffer of
// that size reuses them. Most of a level start was those faults, and a frame
// of thousands of such draws cost 15 times as much. A level start is no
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
