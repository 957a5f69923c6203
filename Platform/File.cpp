/*
 * Wraps a POSIX descriptor as a File that opens only regular files, and loops reads and writes
 * until their count is done. Open adds the close-on-exec and non-blocking flags, checks the
 * descriptor's type with fstat, and then makes reads and writes block again. Most failures are
 * recorded through NoteFileError.
 */
#include "Platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/FileError.h"

namespace platform {

namespace {

int AccessFlags(FileAccess access) {
  switch (access) {
    case FileAccess::kRead: return O_RDONLY;
    case FileAccess::kWrite: return O_WRONLY;
    case FileAccess::kReadWrite: return O_RDWR;
    case FileAccess::kNone: break;
  }
  // kNone opens with O_PATH, which gives a descriptor for fstat and the like but not for reads or
  // writes.
  return O_PATH;
}

int CreationFlags(FileCreation creation) {
  switch (creation) {
    case FileCreation::kCreateAlways: return O_CREAT | O_TRUNC;
    // Never through a link: a link planted at the name is refused, not written.
    case FileCreation::kCreateNew: return O_CREAT | O_EXCL | O_NOFOLLOW;
    case FileCreation::kOpenExisting: break;
  }
  return 0;
}

}  // namespace

File::~File() { Close(); }

bool File::Open(const std::string& path, FileAccess access, FileCreation creation) {
  // Opened non-blocking so that a pipe cannot stall us before we refuse it.
  const int fd = ::open(path.c_str(), AccessFlags(access) | CreationFlags(creation) | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    NoteFileError(errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // When fstat itself failed, info stays zeroed, so the error noted is EINVAL.
    NoteFileError(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    ::close(fd);
    return false;
  }
  // Blocking is made normal again for reads and writes; a kNone descriptor is left as it was
  // opened.
  if (access != FileAccess::kNone) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

bool File::Close() {
  if (fd_ < 0) return false;
  const int result = ::close(fd_);
  // fd_ is cleared even when close reports an error, so the same descriptor is never closed twice.
  fd_ = -1;
  if (result != 0) NoteFileError(errno);
  return result == 0;
}

std::optional<std::uint64_t> File::Read(void* buffer, std::uint64_t count) {
  auto* bytes = static_cast<char*>(buffer);
  std::uint64_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd_, bytes + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      NoteFileError(errno);
      return std::nullopt;
    }
    // At the end of the file the shorter count is returned, and an empty file gives 0 at once.
    if (got == 0) break;
    done += static_cast<std::uint64_t>(got);
  }
  return done;
}

std::optional<std::uint64_t> File::Write(const void* buffer, std::uint64_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::uint64_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(fd_, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    // A file that takes no more bytes and names no reason has no room left.
    if (put <= 0) {
      NoteFileError(put < 0 ? errno : ENOSPC);
      return std::nullopt;
    }
    done += static_cast<std::uint64_t>(put);
  }
  return done;
}

bool File::Sync() {
  if (fd_ < 0) return false;
  if (::fsync(fd_) == 0) return true;
  NoteFileError(errno);
  return false;
}

std::optional<std::int64_t> File::Seek(std::int64_t offset, SeekOrigin origin) {
  const int whence = origin == SeekOrigin::kBegin ? SEEK_SET : origin == SeekOrigin::kCurrent ? SEEK_CUR : SEEK_END;
  const off_t position = ::lseek(fd_, offset, whence);
  if (position < 0) return std::nullopt;
  return position;
}

std::optional<std::uint64_t> File::Size() const {
  struct stat info {};
  // The result is nullopt when no file is open or when fstat fails.
  if (fd_ < 0 || fstat(fd_, &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace platform
