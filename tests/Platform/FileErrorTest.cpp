#include "Platform/FileError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace {

using platform::FileErrorKind;
using platform::LastFileError;
using platform::NoteFileError;

// Written like the profiles, which are saved as the program's objects are
// destroyed, after the thread's own: the failure is still noted and read.
// Should it not be, the program aborts as it ends, and the run fails.
struct NotedAsTheProgramEnds {
  ~NotedAsTheProgramEnds() {
    NoteFileError(ENOSPC);
    if (LastFileError().kind != FileErrorKind::kNoRoom) std::abort();
  }
};

TEST(FileErrorTest, IsNotedAndReadUntilTheProgramHasEnded) {
  NoteFileError(EROFS);
  EXPECT_EQ(LastFileError().kind, FileErrorKind::kReadOnly);
  EXPECT_EQ(LastFileError().description, "Read-only file system");
  static NotedAsTheProgramEnds atTheEnd;
}

}  // namespace
