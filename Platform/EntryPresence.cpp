/*
 * Checks the entry itself with lstat, and an empty path counts as absent.
 */
#include "Platform/EntryPresence.h"

#include <sys/stat.h>

namespace platform {

bool EntryExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

}  // namespace platform
