#pragma once

#include <unordered_map>

#include "Core/File/FileContainer.h"
#include "Core/File/PackDirectory.h"

namespace file {

// The files of one pack file mounted under a folder prefix; each opens as a
// window on the pack. A pack that cannot be read answers as an empty one, so
// requests under its prefix fail rather than fall back to the disk. A file is
// checked against its checksum the first time it is opened, and one that
// fails it does not open: its reader meets it as a file that cannot be read.
class Archiver : public FileContainer {
 public:
  Archiver(base::WString prefix, base::WString packPath, Container* parent);

  base::Stream* OpenStream(const base::WString& path) override;
  base::StreamCreator* CreateStreamCreator(const base::WString& path) override;
  base::WString GetRootPath() override;

  QLResultEnum ListFilesImpl(const base::WString& base, const base::WString& folder, const base::WString& relative,
                             bool recursive, std::vector<base::WString>& out, bool relativeNames) override;
  QLResultEnum ListFoldersImpl(const base::WString& base, const base::WString& folder, const base::WString& relative,
                               std::vector<base::WString>& out, bool relativeNames) override;
  bool FileExistsImpl(const base::WString& path, const base::WString* extensions, int count, int* index) override;
  bool FolderExistsImpl(const base::WString& path) override;

  const PackDirectory& GetDirectory() const { return directory_; }
  // False when the pack could not be opened or its directory was damaged:
  // some or all of its files are missing.
  bool IsWhole() const { return whole_; }

 private:
  const PackEntry* Find(const base::WString& name) const;
  // The entry when its bytes are whole: summed the first time, then
  // remembered, so a file opened again costs nothing more. Logs a damaged
  // one once.
  const PackEntry* FindWhole(const base::WString& name);

  Container* parent_;
  base::WString prefix_;
  base::WString packPath_;
  PackDirectory directory_;
  bool whole_ = false;
  std::unordered_map<const PackEntry*, bool> checked_;
};

}  // namespace file
