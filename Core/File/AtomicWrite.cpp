#include "Core/File/AtomicWrite.h"

#include <string>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

namespace file {

namespace {

// Names held by something not ours to remove, beyond this many, say that the
// folder is not fit to write in.
constexpr int kMostTemporaryNames = 100;

base::WString TemporaryName(const base::WString& path, int number) {
  base::WString name = path + u".tmp";
  if (number > 1) name += u"." + base::ToWide(std::to_string(number), base::kEncodingUtf8);
  return name;
}

// Opens a new temporary file beside path and tells its name; false, with the
// failure noted for platform::LastFileError, when none can be made.
bool OpenTemporary(const base::WString& path, base::FileStream& stream, base::WString& name) {
  FileManager* files = FileManager::Instance();
  for (int number = 1; number <= kMostTemporaryNames; ++number) {
    name = TemporaryName(path, number);
    base::IgnoreResult(files->DeleteFile(name), "a leftover that stays makes the new-only open below fail");
    platform::ForgetFileError();
    // A new file only: nothing is written through a link planted at the name.
    if (stream.Open(name, kWriteAccess, kCreateNew) == QL_OK) return true;
    // The folder refused a new file: any other name would fare the same.
    if (!files->EntryExists(name)) return false;
  }
  return false;
}

void KeepReplaced(const base::WString& path, const base::WString& keepAs) {
  FileManager* files = FileManager::Instance();
  if (!files->FileExists(path, nullptr, 0, nullptr)) return;
  base::IgnoreResult(files->DeleteFile(keepAs), "the link below fails on a name still taken, and says so");
  platform::ForgetFileError();
  if (files->LinkFile(path, keepAs) == QL_OK) return;
  QL_LOG(u"'%s' cannot be kept as '%s': %s\n")
      .AddArg(path)
      .AddArg(keepAs)
      .AddArg(base::ToWide(platform::LastFileError().description, base::kEncodingUtf8));
}

}  // namespace

QLResultEnum WriteFileAtomically(const base::WString& path, const std::function<QLResultEnum(base::FileStream&)>& write,
                                 platform::FileError* error, const base::WString& keepReplacedAs) {
  FileManager* files = FileManager::Instance();
  // Taken before the clean-up below, which may fail in its own way.
  const auto noteWhy = [error] {
    if (error) *error = platform::LastFileError();
  };
  platform::ForgetFileError();
  base::WString temporary;
  QLResultEnum result = QL_FAIL;
  {
    base::FileStream stream;
    if (!OpenTemporary(path, stream, temporary)) {
      noteWhy();
      return QL_FAIL;
    }
    result = write(stream);
    if (result == QL_OK && (stream.Flush() != QL_OK || stream.Close() != QL_OK)) result = QL_FAIL;
  }
  if (result == QL_OK) {
    if (!keepReplacedAs.empty()) KeepReplaced(path, keepReplacedAs);
    platform::ForgetFileError();
    if (files->MoveFile(temporary, path) != QL_OK) result = QL_FAIL;
  }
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
