#pragma once

#include <functional>

#include "Core/Base/FileStream.h"
#include "Core/Base/Result.h"
#include "Core/Base/WString.h"
#include "Platform/FileError.h"

namespace file {

// What a write that went through could not do beside it; each is empty
// where it could.
struct AtomicWriteNotes {
  // Why the file path named until then is not kept under keepReplacedAs.
  base::WString notKept;
  // Why the folder would not put the rename on the disk: the new file is in
  // place and read as such, but a power cut before the system writes the
  // folder out may bring the old one back.
  platform::FileError notSynced;
};

// Writes a temporary file beside path through write, then renames it over
// path once every byte is on the disk, and syncs the folder so the rename is
// on the disk too. QL_OK once the new file is in place, the folder's sync
// included or not (notes, when given, take why not). Any other result is
// the write's code, or 1, and then the old file is whole and in place and
// the temporary file removed; error, when given, takes why the step that
// failed failed (kind kNone when write failed by itself). The temporary name
// is path + ".tmp", or ".tmp.2" and on while something that is not a file
// holds it (a folder): a leftover file or link there is replaced, never
// written through.
// A symbolic link at path is written through: the file it leads to is
// replaced so, beside it, and the link stays.
// With keepReplacedAs, the file that path named until then is kept under
// that name too before the new one takes its place: a second name for it
// where the folder has such names, else a copy, either made first under a
// temporary name beside keepReplacedAs (named as above), put on the disk
// and renamed over what was kept before, so that once a file is kept there
// one stands there at every moment, whenever the process ends. Failing to
// keep it fails nothing and leaves what was kept before as it was; it is
// logged, and notes, when given, take why.
QLResultEnum WriteFileAtomically(const base::WString& path, const std::function<QLResultEnum(base::FileStream&)>& write,
                                 platform::FileError* error = nullptr, const base::WString& keepReplacedAs = {},
                                 AtomicWriteNotes* notes = nullptr);

}  // namespace file
