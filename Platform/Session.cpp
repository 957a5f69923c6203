#include "Platform/Session.h"

#include <SDL.h>
#include <malloc.h>

namespace platform {
namespace {

// The largest block glibc still takes from its heap rather than mapping anew.
constexpr int kLargestHeapBlock = 32 << 20;
constexpr int kKeptFreeMemory = 512 << 20;

// A level's pictures, an atlas or a decoded document are buffers of many
// megabytes, made and freed again at every level start. Mapped afresh, each
// page of them faults in zero-filled once more; kept in the heap, the next
// buffer of that size reuses them. Most of a level start was those faults.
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
