#include "tests/Support/HardLinksRefused.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>

namespace testing_support {

namespace {

std::atomic<int> refusers{0};

}  // namespace

HardLinksRefused::HardLinksRefused() { ++refusers; }

HardLinksRefused::~HardLinksRefused() { --refusers; }

bool HardLinksRefused::Active() { return refusers > 0; }

}  // namespace testing_support

// Taken before the C library's by every call in the test executable that
// links this file, which is every one that refuses links.
extern "C" int link(const char* existing, const char* to) {
  if (testing_support::HardLinksRefused::Active()) {
    errno = EPERM;
    return -1;
  }
  using Link = int (*)(const char*, const char*);
  static const auto system = reinterpret_cast<Link>(dlsym(RTLD_NEXT, "link"));
  if (!system) {
    errno = ENOSYS;
    return -1;
  }
  return system(existing, to);
}
