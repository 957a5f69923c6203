#include "Platform/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace platform {

namespace {

int KeepLoaded(dl_phdr_info* info, size_t, void*) {
  // The program itself and the kernel's vDSO have no name to open.
  if (info->dlpi_name == nullptr || info->dlpi_name[0] != '/') return 0;
  // A handle that is never closed; RTLD_NOLOAD opens nothing new.
  dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

}  // namespace

void KeepLoadedLibraries() { dl_iterate_phdr(KeepLoaded, nullptr); }

}  // namespace platform
