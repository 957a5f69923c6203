// Counts the frames a program puts on screen. Loaded into it with LD_PRELOAD,
// it passes every SDL_GL_SwapWindow on and keeps the running count, as one
// 64-bit number, in the file that LF_FRAME_COUNT_FILE names, which a script
// reads while the program runs.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

using Swap = void (*)(void*);

std::atomic<std::uint64_t>* OpenCount() {
  const char* path = std::getenv("LF_FRAME_COUNT_FILE");
  if (!path) return nullptr;
  const int file = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return nullptr;
  void* mapped = nullptr;
  if (ftruncate(file, sizeof(std::uint64_t)) == 0)
    mapped = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  close(file);
  return mapped == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(mapped);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
  static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static std::atomic<std::uint64_t>* const count = OpenCount();
  swap(window);
  if (count) count->fetch_add(1, std::memory_order_relaxed);
}
