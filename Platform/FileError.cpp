#include "Platform/FileError.h"

#include <cerrno>
#include <system_error>

namespace platform {

namespace {

// Only the number is kept: the words are made when asked. A thread's own
// objects are gone before the program's, and a file written as the program's
// objects are destroyed (the profiles saved at their end) still notes its
// failure here.
struct NotedError {
  bool noted = false;
  int number = 0;
};
thread_local NotedError lastError;

FileErrorKind KindOf(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileErrorKind::kNoRoom;
    case EROFS:
    case EACCES:
    case EPERM: return FileErrorKind::kReadOnly;
    case ENOTDIR: return FileErrorKind::kNotAFolder;
    case ENOENT: return FileErrorKind::kMissing;
    default: return FileErrorKind::kOther;
  }
}

}  // namespace

FileError LastFileError() {
  if (!lastError.noted) return {};
  return {KindOf(lastError.number), std::error_code(lastError.number, std::generic_category()).message()};
}

void ForgetFileError() { lastError = {}; }

void NoteFileError(int errorNumber) { lastError = {true, errorNumber}; }

}  // namespace platform
