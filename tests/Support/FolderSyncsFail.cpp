#include "tests/Support/FolderSyncsFail.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>

namespace testing_support {

namespace {

std::atomic<int> failers{0};

}  // namespace

FolderSyncsFail::FolderSyncsFail() { ++failers; }

FolderSyncsFail::~FolderSyncsFail() { --failers; }

bool FolderSyncsFail::Active() { return failers > 0; }

}  // namespace testing_support

// Taken before the C library's by every call in the test executable that
// links this file, which is every one that fails folder syncs.
extern "C" int fsync(int fd) {
  struct stat info {};
  if (testing_support::FolderSyncsFail::Active() && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  using Sync = int (*)(int);
  static const auto system = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
  if (!system) {
    errno = ENOSYS;
    return -1;
  }
  return system(fd);
}
