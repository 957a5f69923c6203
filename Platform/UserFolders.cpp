/*
 * Finds the program's own path and the user's home and data folders, taking an environment
 * variable only when it holds an absolute path; the data folder falls back on the home folder, and
 * that on the account database.
 */
#include "Platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "Platform/ProgramFile.h"

namespace platform {

namespace {

// Unset or relative values, an empty one included, give nullopt.
std::optional<std::string> AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> ExecutablePath() {
  const std::optional<ProgramFile> program = ThisProgramFile();
  if (!program) return std::nullopt;
  return program->path;
}

std::optional<std::string> ApplicationDataFolder() {
  if (auto folder = AbsoluteVariable("XDG_DATA_HOME")) return folder;
  if (auto home = HomeFolder()) return *home + "/.local/share";
  return std::nullopt;
}

std::optional<std::string> HomeFolder() {
  if (auto home = AbsoluteVariable("HOME")) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
  if (!found->pw_dir || found->pw_dir[0] != '/') return std::nullopt;
  return std::string(found->pw_dir);
}

}  // namespace platform
