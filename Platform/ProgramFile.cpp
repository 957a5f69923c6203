/*
 * Finds the file this code came from by searching the process's memory mappings for the one that
 * holds this function's address.
 */
#include "Platform/ProgramFile.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace platform {

std::optional<ProgramFile> ThisProgramFile() {
  const auto code = reinterpret_cast<std::uintptr_t>(&ThisProgramFile);
  std::ifstream maps("/proc/self/maps");
  std::string mapping;
  while (std::getline(maps, mapping)) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    int pathStart = 0;
    // %n is not counted in sscanf's result, so 2 means both addresses were read; pathStart marks
    // where the path field begins.
    if (std::sscanf(mapping.c_str(), "%" SCNxPTR "-%" SCNxPTR " %*s %*s %*x:%*x %*u %n", &from, &to, &pathStart) != 2 ||
        code < from || code >= to)
      continue;
    // If the mapping holding the code has no absolute path, the search ends with nothing.
    if (pathStart <= 0 || static_cast<std::size_t>(pathStart) >= mapping.size() || mapping[pathStart] != '/')
      return std::nullopt;
    return ProgramFile{mapping.substr(static_cast<std::size_t>(pathStart))};
  }
  return std::nullopt;
}

}  // namespace platform
