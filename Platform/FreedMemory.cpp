#include "Platform/FreedMemory.h"

#include <malloc.h>

namespace platform {

void ReturnFreedMemory() {
#ifdef __GLIBC__
  // Only the allocator's own free pages go; nothing in use moves.
  malloc_trim(0);
#endif
}

}  // namespace platform
