#include "Core/File/AtomicWrite.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
constexpr std::uint32_t kCopyChunk = 64u << 10;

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

// The bytes of the file at from, whole, through the stream.
QLResultEnum CopyInto(const base::WString& from, base::FileStream& to) {
  base::FileStream source;
  if (source.Open(from, kReadAccess, kOpenExisting) != QL_OK) return QL_FAIL;
  std::vector<char> buffer(kCopyChunk);
  for (std::uint64_t left = source.GetFullSize(); left > 0;) {
    const auto wanted = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, kCopyChunk));
    const std::uint32_t read = source.Read(buffer.data(), wanted);
    if (read == 0 || to.Write(buffer.data(), read) != read) return QL_FAIL;
    left -= read;
  }
  return QL_OK;
}

// Empty when the file at path is kept as keepAs, or there is none; else why
// not, as the system says it.
base::WString KeepReplaced(const base::WString& path, const base::WString& keepAs) {
  FileManager* files = FileManager::Instance();
  if (!files->FileExists(path, nullptr, 0, nullptr)) return {};
  // Never a folder or whatever else stands there: only a file is replaced.
  if (files->FolderExists(keepAs) || files->OtherEntryExists(keepAs)) {
    QL_LOG(u"'%s' cannot be kept as '%s', which is not a file\n").AddArg(path).AddArg(keepAs);
    return u"it is not a file";
  }
  base::IgnoreResult(files->DeleteFile(keepAs), "the link below fails on a name still taken, and the copy replaces it");
  platform::ForgetFileError();
  if (files->LinkFile(path, keepAs) == QL_OK) return {};
  // FAT and exFAT sticks, and many network and user-space mounts, hold no
  // second names for a file.
  const std::string linkFailure = platform::LastFileError().description;
  platform::FileError copyFailure;
  if (WriteFileAtomically(
          keepAs, [&path](base::FileStream& stream) { return CopyInto(path, stream); }, &copyFailure) == QL_OK)
    return {};
  const base::WString why =
      base::ToWide(copyFailure.kind == platform::FileErrorKind::kNone ? std::string("the copy did not finish")
                                                                      : copyFailure.description,
                   base::kEncodingUtf8);
  QL_LOG(u"'%s' cannot be kept as '%s': no second name (%s), nor a copy (%s)\n")
      .AddArg(path)
      .AddArg(keepAs)
      .AddArg(base::ToWide(linkFailure, base::kEncodingUtf8))
      .AddArg(why);
  return why;
}

}  // namespace

QLResultEnum WriteFileAtomically(const base::WString& linkOrPath,
                                 const std::function<QLResultEnum(base::FileStream&)>& write,
                                 platform::FileError* error, const base::WString& keepReplacedAs,
                                 base::WString* notKept) {
  FileManager* files = FileManager::Instance();
  // Whoever linked the name elsewhere keeps the file there.
  const base::WString path = files->LinkTarget(linkOrPath).value_or(linkOrPath);
  if (notKept) notKept->clear();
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
    if (!keepReplacedAs.empty()) {
      base::WString why = KeepReplaced(path, keepReplacedAs);
      if (notKept) *notKept = std::move(why);
    }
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
