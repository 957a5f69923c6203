/*
 * Tells why a path gave nothing to read, and words each problem to follow a file's name in the
 * log.
 */
#include "Core/File/ReadProblem.h"

#include "Core/File/FileManager.h"

namespace file {

ReadProblem WhyNoFile(const base::WString& path) {
  FileManager* files = FileManager::Instance();
  base::WString inPack;
  // A pack holds files only.
  if (files->RouteToPack(path, inPack)) return ReadProblem::kMissing;
  // Outside a pack the disk decides: a folder or other kind of entry under the name is not a file.
  return files->FolderExists(path) || files->OtherEntryExists(path) ? ReadProblem::kNotAFile : ReadProblem::kMissing;
}

base::WString Describe(ReadProblem problem) {
  switch (problem) {
    case ReadProblem::kNone: break;
    case ReadProblem::kMissing: return u"is missing";
    case ReadProblem::kNotAFile: return u"is not a file";
    case ReadProblem::kTooLarge: return u"is too large to read";
    case ReadProblem::kUnreadable: return u"cannot be read";
  }
  return {};
}

}  // namespace file
