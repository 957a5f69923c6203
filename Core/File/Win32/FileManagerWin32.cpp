/*
 * Backs the file manager's disk operations with the platform layer. Paths handed to the platform
 * go through base::SystemPath first, and each boolean result becomes QL_OK or QL_FAIL. Listings go
 * through ListedFolder, which names in the log the folder it could not read. ListFilesImpl
 * recurses into subfolders with a growing relative prefix, while ListFoldersImpl stays at one
 * level. Existence checks compare the entry kind the platform reports, so a folder is never taken
 * for a file.
 */
#include "Core/File/Win32/FileManagerWin32.h"

#include <memory>
#include <optional>
#include <vector>

#include "Core/Base/FileStream.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/StreamCreator.h"
#include "Core/Base/SystemPath.h"
#include "Core/Base/Utf.h"
#include "Platform/EntryPresence.h"
#include "Platform/FileSystem.h"

namespace file {

namespace {

QLResultEnum ResultOf(bool ok) { return ok ? QL_OK : QL_FAIL; }

// A folder that cannot be read is named in the log: its caller only learns
// that its listing failed, not where.
std::optional<std::vector<platform::FolderEntry>> ListedFolder(const base::WString& path) {
  auto entries = platform::ListFolder(base::SystemPath(path));
  if (!entries) QL_LOG(u"Folder '%s' cannot be read\n").AddArg(path);
  return entries;
}

}  // namespace

// The unique_ptr frees the stream when opening fails; on success the caller owns the raw pointer.
base::Stream* FileManagerWin32::OpenStream(const base::WString& path) {
  auto stream = std::make_unique<base::FileStream>();
  if (stream->Open(path, kReadAccess, kOpenExisting) != QL_OK) return nullptr;
  return stream.release();
}

base::StreamCreator* FileManagerWin32::CreateStreamCreator(const base::WString& path) {
  return new base::FileStreamCreator(path, kReadAccess, kOpenExisting);
}

QLResultEnum FileManagerWin32::ListFilesImpl(const base::WString& base, const base::WString& folder,
                                             const base::WString& relative, bool recursive,
                                             std::vector<base::WString>& out, bool relativeNames) {
  // folder + relative is the folder listed now; relative, such as "a/b/", prefixes every name
  // found in it.
  const auto entries = ListedFolder(folder + relative);
  if (!entries) return QL_FAIL;
  for (const auto& entry : *entries) {
    const base::WString name = relative + base::WideFromUtf8Lenient(entry.name);
    if (entry.kind == platform::EntryKind::kFile) {
      // With relativeNames a name reads like "a/b/x.txt"; otherwise base goes in front of it.
      out.push_back(relativeNames ? name : base + name);
    } else if (recursive && !entry.isLink) {
      // The first subfolder that cannot be listed ends the walk with its result; names already
      // added stay in out.
      if (const QLResultEnum result = ListFilesImpl(base, folder, name + u'/', recursive, out, relativeNames)) {
        return result;
      }
    }
  }
  return QL_OK;
}

QLResultEnum FileManagerWin32::ListFoldersImpl(const base::WString& base, const base::WString& folder,
                                               const base::WString& relative, std::vector<base::WString>& out,
                                               bool relativeNames) {
  const auto entries = ListedFolder(folder + relative);
  if (!entries) return QL_FAIL;
  for (const auto& entry : *entries) {
    // Files and other entries are skipped, and unlike ListFilesImpl this does not descend.
    if (entry.kind != platform::EntryKind::kFolder) continue;
    const base::WString name = relative + base::WideFromUtf8Lenient(entry.name);
    out.push_back(relativeNames ? name : base + name);
  }
  return QL_OK;
}

bool FileManagerWin32::FileExistsImpl(const base::WString& path, const base::WString* extensions, int count,
                                      int* index) {
  // Without extensions the path itself must name a file.
  if (!extensions || count <= 0) return platform::GetEntryKind(base::SystemPath(path)) == platform::EntryKind::kFile;
  // Extensions are tried in the given order and the first that names a file wins: with {".png",
  // ".jpg"} and only x.jpg present, index becomes 1.
  for (int i = 0; i < count; ++i) {
    if (platform::GetEntryKind(base::SystemPath(path + extensions[i])) != platform::EntryKind::kFile) continue;
    if (index) *index = i;
    return true;
  }
  return false;
}

bool FileManagerWin32::FolderExistsImpl(const base::WString& path) {
  return platform::GetEntryKind(base::SystemPath(path)) == platform::EntryKind::kFolder;
}

bool FileManagerWin32::EntryExists(const base::WString& path) { return platform::EntryExists(base::SystemPath(path)); }

bool FileManagerWin32::OtherEntryExists(const base::WString& path) {
  // This lets WhyNoFile report kNotAFile for an entry that is neither a file nor a folder.
  return platform::GetEntryKind(base::SystemPath(path)) == platform::EntryKind::kOther;
}

QLResultEnum FileManagerWin32::SetCurrentDirectory(const base::WString& path) {
  return ResultOf(platform::SetCurrentFolder(base::SystemPath(path)));
}

QLResultEnum FileManagerWin32::DeleteFile(const base::WString& path) {
  return ResultOf(platform::RemoveFile(base::SystemPath(path)));
}

QLResultEnum FileManagerWin32::CreateDirectory(const base::WString& path) {
  return ResultOf(platform::MakeFolder(base::SystemPath(path)));
}

QLResultEnum FileManagerWin32::MoveFile(const base::WString& from, const base::WString& to) {
  return ResultOf(platform::RenameFile(base::SystemPath(from), base::SystemPath(to)));
}

QLResultEnum FileManagerWin32::LinkFile(const base::WString& existing, const base::WString& to) {
  return ResultOf(platform::LinkFile(base::SystemPath(existing), base::SystemPath(to)));
}

std::optional<base::WString> FileManagerWin32::LinkTarget(const base::WString& path) {
  const std::optional<std::string> target = platform::LinkTarget(base::SystemPath(path));
  if (!target) return std::nullopt;
  // The target's bytes are widened as UTF-8, as listed entry names are.
  return base::WideFromUtf8Lenient(*target);
}

QLResultEnum FileManagerWin32::SyncFolder(const base::WString& path) {
  return ResultOf(platform::SyncFolder(base::SystemPath(path)));
}

}  // namespace file
