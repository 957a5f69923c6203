#include "Platform/FileError.h"

#include <cerrno>
#include <system_error>

namespace platform {

namespace {

thread_local FileError lastError;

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

FileError LastFileError() { return lastError; }

void ForgetFileError() { lastError = {}; }

void NoteFileError(int errorNumber) {
  lastError = {KindOf(errorNumber), std::error_code(errorNumber, std::generic_category()).message()};
}

}  // namespace platform
