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

// Makes a new entry under a free temporary name beside path through make,
// which fails on a name that is taken, and tells the name; false, with the
// failure noted for platform::LastFileError and the name empty, when none
// can be made.
bool MakeTemporary(const base::WString& path, const std::function<bool(const base::WString&)>& make,
                   base::WString& name) {
  FileManager* files = FileManager::Instance();
  for (int number = 1; number <= kMostTemporaryNames; ++number) {
    name = TemporaryName(path, number);
    base::IgnoreResult(files->DeleteFile(name), "a leftover that stays makes the new-only make below fail");
    platform::ForgetFileError();
    if (make(name)) return true;
    // The folder refused a new entry: any other name would fare the same.
    if (!files->EntryExists(name)) break;
  }
  name.clear();
  return false;
}

// A new file beside path holding what write wrote, on the disk, under the
// name temporary tells (empty when none could be made).
QLResultEnum WriteTemporary(const base::WString& path, const std::function<QLResultEnum(base::FileStream&)>& write,
                            base::WString& temporary) {
  base::FileStream stream;
  // A new file only: nothing is written through a link planted at the name.
  const auto openNew = [&stream](const base::WString& name) {
    return stream.Open(name, kWriteAccess, kCreateNew) == QL_OK;
  };
  if (!MakeTemporary(path, openNew, temporary)) return QL_FAIL;
  const QLResultEnum result = write(stream);
  if (result != QL_OK) return result;
  return stream.Flush() == QL_OK && stream.Close() == QL_OK ? QL_OK : QL_FAIL;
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

// Another program may have written the file and left its bytes in memory.
QLResultEnum SyncFile(const base::WString& path) {
  base::FileStream file;
  return file.Open(path, kReadAccess, kOpenExisting) == QL_OK ? file.Flush() : QL_FAIL;
}

// Why a step failed, as the system says it, or in our words where it said
// nothing.
base::WString Why(const char16_t* otherwise) {
  const platform::FileError error = platform::LastFileError();
  return error.kind == platform::FileErrorKind::kNone ? base::WString(otherwise)
                                                      : base::ToWide(error.description, base::kEncodingUtf8);
}

// Empty when the file at path is kept as keepAs, or there is none; else why
// not, as the system says it. Whatever was kept as keepAs before stays there
// until the new one replaces it in one step.
base::WString KeepReplaced(const base::WString& path, const base::WString& keepAs) {
  FileManager* files = FileManager::Instance();
  if (!files->FileExists(path, nullptr, 0, nullptr)) return {};
  // Never a folder or whatever else stands there: only a file is replaced.
  if (files->FolderExists(keepAs) || files->OtherEntryExists(keepAs)) {
    QL_LOG(u"'%s' cannot be kept as '%s', which is not a file\n").AddArg(path).AddArg(keepAs);
    return u"it is not a file";
  }
  platform::ForgetFileError();
  base::WString temporary;
  const auto link = [files, &path](const base::WString& name) { return files->LinkFile(path, name) == QL_OK; };
  base::WString noSecondName;
  bool made = MakeTemporary(keepAs, link, temporary) && SyncFile(temporary) == QL_OK;
  if (temporary.empty()) {
    // FAT and exFAT sticks, and many network and user-space mounts, hold no
    // second names for a file.
    noSecondName = Why(u"no second name could be made");
    platform::ForgetFileError();
    const auto copy = [&path](base::FileStream& stream) { return CopyInto(path, stream); };
    made = WriteTemporary(keepAs, copy, temporary) == QL_OK;
  }
  if (made && files->MoveFile(temporary, keepAs) == QL_OK) return {};
  const base::WString why = Why(noSecondName.empty() ? u"the second name did not stand" : u"the copy did not finish");
  if (!temporary.empty())
    base::IgnoreResult(files->DeleteFile(temporary), "keeping it has failed already; a leftover goes at the next try");
  if (noSecondName.empty()) {
    QL_LOG(u"'%s' cannot be kept as '%s': %s\n").AddArg(path).AddArg(keepAs).AddArg(why);
  } else {
    QL_LOG(u"'%s' cannot be kept as '%s': no second name (%s), nor a copy (%s)\n")
        .AddArg(path)
        .AddArg(keepAs)
        .AddArg(noSecondName)
        .AddArg(why);
  }
  return why;
}

}  // namespace

QLResultEnum WriteFileAtomically(const base::WString& linkOrPath,
                                 const std::function<QLResultEnum(base::FileStream&)>& write,
                                 platform::FileError* error, const base::WString& keepReplacedAs,
                                 AtomicWriteNotes* notes) {
  FileManager* files = FileManager::Instance();
  // Whoever linked the name elsewhere keeps the file there.
  const base::WString path = files->LinkTarget(linkOrPath).value_or(linkOrPath);
  if (notes) *notes = {};
  platform::ForgetFileError();
  base::WString temporary;
  QLResultEnum result = WriteTemporary(path, write, temporary);
  if (result == QL_OK) {
    if (!keepReplacedAs.empty()) {
      base::WString why = KeepReplaced(path, keepReplacedAs);
      if (notes) notes->notKept = std::move(why);
    }
    platform::ForgetFileError();
    if (files->MoveFile(temporary, path) != QL_OK) result = QL_FAIL;
  }
  if (result != QL_OK) {
    // Taken before the clean-up below, which may fail in its own way.
    if (error) *error = platform::LastFileError();
    if (!temporary.empty())
      base::IgnoreResult(files->DeleteFile(temporary),
                         "the write has failed already; a leftover goes before the next one");
    return result;
  }
  // The new file stands whatever the sync says, and a second sync after a
  // failed one proves nothing: the system tells of a lost write once.
  if (files->SyncFolder(GetFolder(path)) != QL_OK) {
    const platform::FileError notSynced = platform::LastFileError();
    QL_LOG(u"'%s' is written, but its folder could not be put on the disk: %s\n")
        .AddArg(path)
        .AddArg(base::ToWide(notSynced.description, base::kEncodingUtf8));
    if (notes) notes->notSynced = notSynced;
  }
  return QL_OK;
}

}  // namespace file
