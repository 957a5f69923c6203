#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class EntryKind { kMissing, kFile, kFolder, kOther };

struct FolderEntry {
  std::string name;
  EntryKind kind;
  // A folder reached through a symbolic link: listed, but a recursive walk
  // does not enter it, so links can never lead a walk in circles.
  bool isLink;
};

// Paths are UTF-8 with '/' separators. Links are followed to see what they
// point at.
EntryKind GetEntryKind(const std::string& path);

// The regular files and folders of a folder, without "." and "..", in the
// order the system gives them. Nothing when the folder, or an entry of it,
// cannot be read: a listing with gaps would pass for the whole folder. An
// entry removed while the folder is read, and a link that leads nowhere, are
// left out.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path);

// These note why they failed for LastFileError.
bool MakeFolder(const std::string& path);
bool RemoveFile(const std::string& path);
bool SetCurrentFolder(const std::string& path);
// Replaces the target in one step: readers see the old file or the new one.
bool RenameFile(const std::string& from, const std::string& to);
// Gives the file at existing a second name, which keeps it when existing is
// replaced. Fails where the file system has no such names, and when the new
// name is taken.
bool LinkFile(const std::string& existing, const std::string& to);
// When path is a symbolic link, the absolute path of the entry its chain of
// links ends at, links resolved; nothing for any other entry, and for a link
// that leads nowhere.
std::optional<std::string> LinkTarget(const std::string& path);
// Puts the folder's entries on the disk, so that a rename into it survives a
// power cut. A file system that cannot sync folders counts as done.
bool SyncFolder(const std::string& path);

}  // namespace platform
