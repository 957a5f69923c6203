#include "Platform/HugePages.h"

#include <sys/auxv.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "Platform/ProgramFile.h"

namespace platform {
namespace {

constexpr const char* kSettings = "GLIBC_TUNABLES";
constexpr std::string_view kHugePageHeap = "glibc.malloc.hugetlb";
// Set on the way into the new start and taken off by it. The C library leaves
// a name of ours alone where it may drop its own settings, so a start that
// finds it never starts once more, whatever became of the settings.
constexpr const char* kRestarted = "LF_RESTARTED_FOR_HUGE_PAGES";

bool SystemOffersHugePages() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  return std::getline(mode, modes) && modes.find("[never]") == std::string::npos;
}

// Whether the process's executable is this program's file: anything that
// runs the program (the dynamic loader started by hand, valgrind) would be
// started again in its place, and run without the program, or the program
// without it.
bool RunsItsOwnFile() {
  struct stat executable {};
  const std::optional<ProgramFile> program = ThisProgramFile();
  return program && stat("/proc/self/exe", &executable) == 0 && executable.st_dev == program->device &&
         executable.st_ino == program->inode;
}

void RestoreSettings(const std::string* given) {
  unsetenv(kRestarted);
  if (given)
    setenv(kSettings, given->c_str(), 1);
  else
    unsetenv(kSettings);
}

}  // namespace

std::optional<std::string> SettingsWithHugePageHeap(const char* given) {
  std::string settings = given ? given : "";
  if (settings.find(kHugePageHeap) != std::string::npos) return std::nullopt;
  if (!settings.empty()) settings += ':';
  return settings.append(kHugePageHeap).append("=1");
}

void RestartWithHugePageHeap(char* const* argv) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitiser's own allocator reads none of the C library's settings.
  return;
#endif
  if (std::getenv(kRestarted)) {
    unsetenv(kRestarted);
    return;
  }
  // Set-user-ID, set-group-ID or with file capabilities, the C library takes
  // the setting out of the environment it starts with: each start would find
  // it missing and start again, for ever.
  if (getauxval(AT_SECURE) != 0) return;
  const char* given = std::getenv(kSettings);
  const std::optional<std::string> settings = SettingsWithHugePageHeap(given);
  if (!settings || !argv || !argv[0] || !SystemOffersHugePages() || !RunsItsOwnFile()) return;
  const std::string kept = given ? given : "";
  if (setenv(kSettings, settings->c_str(), 1) != 0 || setenv(kRestarted, "1", 1) != 0) {
    RestoreSettings(given ? &kept : nullptr);
    return;
  }
  execv("/proc/self/exe", argv);
  // Still here: the program goes on as it was started, with its environment
  // as it was given.
  RestoreSettings(given ? &kept : nullptr);
}

// A kernel without the setting refuses it, and the process keeps the pages
// it had.
void AllowHugePages(bool allowed) { prctl(PR_SET_THP_DISABLE, allowed ? 0 : 1, 0, 0, 0); }

}  // namespace platform
