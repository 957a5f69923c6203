/*
 * Base of the file containers: a path under a mounted pack's prefix is routed to that pack's
 * Archiver, and any other goes to the subclass's Impl methods. Archivers are made on first use per
 * pack path and kept in archivers_ for the container's life. A layout opens as a layer folder
 * first, else as a layered document.
 */
#include "Core/File/FileContainer.h"

#include "Core/Base/IgnoreResult.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/File/PsdFile.h"
#include "Core/File/PsdFolder.h"

namespace file {

FileContainer::FileContainer(bool isArchive) : isArchive_(isArchive) {}

FileContainer::~FileContainer() = default;

Archiver* FileContainer::RouteToPack(const base::WString& path, base::WString& remainder) {
  // Mounts are tried in the manager's order, and the first whose prefix begins path and whose pack
  // lies in this container wins: mount "data/ui/" with path "data/ui/main/bg.png" gives remainder
  // "main/bg.png".
  for (const auto& [prefix, packPath] : FileManager::Instance()->mounts) {
    // An empty prefix would hand a pack's own paths back to itself forever.
    if (prefix.empty() || !path.starts_with(prefix) || !FileExistsImpl(packPath, nullptr, 0, nullptr)) continue;
    // Keyed by pack path, so two prefixes naming one pack share the archiver made with whichever
    // prefix came first.
    auto& archiver = archivers_[packPath];
    // A pack stays cached even when its directory could not be read.
    if (!archiver) archiver = std::make_unique<Archiver>(prefix, packPath, this);
    remainder = path.substr(prefix.size());
    return archiver.get();
  }
  return nullptr;
}

FileInfo* FileContainer::Open(const base::WString& path, const base::WString* extensions, int count, int* index) {
  base::WString remainder;
  if (Archiver* pack = RouteToPack(path, remainder)) return pack->Open(remainder, extensions, count, index);

  // found starts at 0, so without extensions index receives 0; the full path carries the matched
  // extension while the name does not: "logo" with {".dds", ".png"}, found as "logo.png", gives
  // index 1.
  int found = 0;
  if (!FileExistsImpl(path, extensions, count, &found)) return nullptr;
  if (index) *index = found;
  const base::WString fullPath = extensions && count > 0 ? path + extensions[found] : path;
  return new FileInfo(GetFileName(path), fullPath, this, isArchive_);
}

QLResultEnum FileContainer::ListFiles(const base::WString& path, bool recursive, std::vector<base::WString>& out,
                                      bool relativeNames) {
  const base::WString folder = NormalizeFolder(path);
  base::WString remainder;
  // The normalized outer folder goes in as base, so non-relative names come back as outer paths
  // while the archiver searches from remainder.
  if (Archiver* pack = RouteToPack(folder, remainder))
    return pack->ListFilesImpl(folder, remainder, {}, recursive, out, relativeNames);
  return ListFilesImpl(folder, folder, {}, recursive, out, relativeNames);
}

QLResultEnum FileContainer::ListFolders(const base::WString& path, std::vector<base::WString>& out,
                                        bool relativeNames) {
  const base::WString folder = NormalizeFolder(path);
  base::WString remainder;
  if (Archiver* pack = RouteToPack(folder, remainder))
    return pack->ListFoldersImpl(folder, remainder, {}, out, relativeNames);
  return ListFoldersImpl(folder, folder, {}, out, relativeNames);
}

bool FileContainer::FileExists(const base::WString& path, const base::WString* extensions, int count, int* index) {
  base::WString remainder;
  if (Archiver* pack = RouteToPack(path, remainder)) return pack->FileExists(remainder, extensions, count, index);
  return FileExistsImpl(path, extensions, count, index);
}

bool FileContainer::FolderExists(const base::WString& path) {
  base::WString remainder;
  if (Archiver* pack = RouteToPack(path, remainder)) return pack->FolderExists(remainder);
  return FolderExistsImpl(path);
}

ImageContainer* FileContainer::OpenImageContainer(const base::WString& path) {
  base::WString remainder;
  if (Archiver* pack = RouteToPack(path, remainder)) return pack->OpenImageContainer(remainder);

  // A layout that cannot be read is still a layout, an empty one.
  if (FolderExistsImpl(path)) {
    auto folder = std::make_unique<PsdFolder>(path, this);
    base::IgnoreResult(folder->Load(), "the layer list's problem is logged; the layout is an empty one");
    return folder.release();
  }
  // ".psd" is tried first, so "menu" opens "menu.psd" even where a file named "menu" also exists.
  static const base::WString documentExtensions[] = {u".psd", u""};
  int found = 0;
  if (!FileExistsImpl(path, documentExtensions, 2, &found)) return nullptr;
  auto document = std::make_unique<PsdFile>(path + documentExtensions[found], this);
  base::IgnoreResult(document->Load(), "the document's problem is logged; the layout is an empty one");
  return document.release();
}

}  // namespace file
