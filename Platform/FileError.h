#pragma once

#include <string>

namespace platform {

// What kept a file from being written, in the terms a player is told.
enum class FileErrorKind {
  kNone,
  // The disk, the user's share of it or the size a file may reach is used up.
  kNoRoom,
  // The file, its folder or the whole file system may not be written.
  kReadOnly,
  // A file stands where the path needs a folder.
  kNotAFolder,
  // A folder of the path is not there.
  kMissing,
  kOther,
};

struct FileError {
  FileErrorKind kind = FileErrorKind::kNone;
  // The system's own words for it.
  std::string description;
};

// Why the last failed call of this thread to File or to the folder functions
// failed, as errno tells it of the C library's calls: a call that succeeds
// leaves it as it was. kNone until a call fails, and after ForgetFileError.
FileError LastFileError();
void ForgetFileError();
// Those calls note their failure with the system's error number.
void NoteFileError(int errorNumber);

}  // namespace platform
