/*
 * Wraps POSIX file calls for string paths. GetEntryKind and ListFolder classify entries with stat,
 * following links, and signal failure only as kMissing or an empty optional. The calls that return
 * a bool pass errno to NoteFileError when they fail.
 */
#include "Platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "Platform/FileError.h"

namespace platform {

namespace {

EntryKind KindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(info.st_mode)) return EntryKind::kFolder;
  return EntryKind::kOther;
}

// The result of a C library call that returns 0 on success, its failure noted.
bool Succeeded(int result) {
  if (result == 0) return true;
  NoteFileError(errno);
  return false;
}

}  // namespace

EntryKind GetEntryKind(const std::string& path) {
  struct stat info {};
  // An empty path is missing without any stat call; stat follows links, so a link to a folder
  // gives kFolder and a dangling one gives kMissing.
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return EntryKind::kMissing;
  return KindOf(info);
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) {
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.empty() ? "." : path.c_str()), &::closedir);
  if (!folder) return std::nullopt;
  std::vector<FolderEntry> entries;
  // For example, "data" gives "data/", "data/" stays as it is, and an empty path stays empty so
  // names resolve against the current folder.
  const std::string prefix = path.empty() || path.back() == '/' ? path : path + '/';
  for (;;) {
    // readdir tells its end from its failure only through errno.
    errno = 0;
    const dirent* entry = ::readdir(folder.get());
    if (!entry) {
      if (errno != 0) return std::nullopt;
      return entries;
    }
    const std::string name = entry->d_name;
    if (name.empty() || name == "." || name == "..") continue;
    const std::string full = prefix + name;
    struct stat self {};
    // lstat looks at the entry itself, so isLink can be set; ENOENT means the entry went away
    // after readdir named it.
    if (::lstat(full.c_str(), &self) != 0) {
      if (errno == ENOENT) continue;
      return std::nullopt;
    }
    struct stat target = self;
    // Only a link is followed again; a missing, non-folder or looping chain counts as leading
    // nowhere, and any other error fails the whole listing.
    if (S_ISLNK(self.st_mode) && ::stat(full.c_str(), &target) != 0) {
      if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) continue;
      return std::nullopt;
    }
    const EntryKind kind = KindOf(target);
    if (kind == EntryKind::kOther) continue;
    entries.push_back({name, kind, S_ISLNK(self.st_mode)});
  }
}

bool MakeFolder(const std::string& path) { return Succeeded(::mkdir(path.c_str(), 0755)); }

bool RemoveFile(const std::string& path) { return Succeeded(::unlink(path.c_str())); }

bool SetCurrentFolder(const std::string& path) { return Succeeded(::chdir(path.c_str())); }

bool RenameFile(const std::string& from, const std::string& to) {
  return Succeeded(::rename(from.c_str(), to.c_str()));
}

bool LinkFile(const std::string& existing, const std::string& to) {
  return Succeeded(::link(existing.c_str(), to.c_str()));
}

std::optional<std::string> LinkTarget(const std::string& path) {
  struct stat self {};
  if (path.empty() || ::lstat(path.c_str(), &self) != 0 || !S_ISLNK(self.st_mode)) return std::nullopt;
  // realpath returns a malloc'd buffer, which free releases on every return.
  const std::unique_ptr<char, decltype(&::free)> target(::realpath(path.c_str(), nullptr), &::free);
  if (!target) return std::nullopt;
  return std::string(target.get());
}

bool SyncFolder(const std::string& path) {
  const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    NoteFileError(errno);
    return false;
  }
  // EINVAL and ENOTSUP count as done; errno is noted before close can change it.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  if (!synced) NoteFileError(errno);
  ::close(fd);
  return synced;
}

}  // namespace platform
