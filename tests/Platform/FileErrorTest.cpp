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
// A note kept in an object of the thread's own was written after that object
// was gone: the sanitised run ends with a use after free, the plain one with
// a heap that fails later (game_bench's double free as it ended).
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
