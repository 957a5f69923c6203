#include "Core/File/AtomicWrite.h"

#include "Core/Base/IgnoreResult.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

namespace file {

QLResultEnum WriteFileAtomically(const base::WString& path, const std::function<QLResultEnum(base::FileStream&)>& write,
                                 platform::FileError* error) {
  const base::WString temporary = path + u".tmp";
  FileManager* files = FileManager::Instance();
  base::IgnoreResult(files->DeleteFile(temporary), "a leftover that stays makes the new-only open below fail");
  // Taken before the clean-up below, which may fail in its own way.
  const auto noteWhy = [error] {
    if (error) *error = platform::LastFileError();
  };
  platform::ForgetFileError();
  QLResultEnum result = QL_FAIL;
  {
    base::FileStream stream;
    // A new file only: nothing is written through a link planted at the
    // temporary name.
    if (stream.Open(temporary, kWriteAccess, kCreateNew) != QL_OK) {
      noteWhy();
      return QL_FAIL;
    }
    result = write(stream);
    if (result == QL_OK && (stream.Flush() != QL_OK || stream.Close() != QL_OK)) result = QL_FAIL;
  }
  if (result == QL_OK && files->MoveFile(temporary, path) != QL_OK) result = QL_FAIL;
  if (result != QL_OK) {
    noteWhy();
    base::IgnoreResult(files->DeleteFile(temporary),
                       "the write has failed already; a leftover goes before the next one");
    return result;
  }
  if (files->SyncFolder(GetFolder(path)) == QL_OK) return QL_OK;
  noteWhy();
  return QL_FAIL;
}

}  // namespace file
