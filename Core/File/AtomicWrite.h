#pragma once

#include <functional>

#include "Core/Base/FileStream.h"
#include "Core/Base/Result.h"
#include "Core/Base/WString.h"
#include "Platform/FileError.h"

namespace file {

// Writes a temporary file beside path through write, then renames it over
// path once every byte is on the disk, and syncs the folder so the rename is
// on the disk too. On any failure the old file stays whole and the temporary
// file is removed; the result is the write's code, or 1, and error, when
// given, takes why the step that failed failed (kind kNone when write failed
// by itself). The temporary name is path + ".tmp", or ".tmp.2" and on while
// something that is not a file holds it (a folder): a leftover file or link
// there is replaced, never written through.
// A symbolic link at path is written through: the file it leads to is
// replaced so, beside it, and the link stays.
// With keepReplacedAs, the file that path named until then is kept under
// that name too, replacing the file there, before the new one takes its
// place: by a second name for it where the folder has such names, else by a
// copy, written and on the disk first. Failing to keep it fails nothing; it
// is logged and notKept, when given, takes why (left empty when the file
// was kept or there was none).
QLResultEnum WriteFileAtomically(const base::WString& path, const std::function<QLResultEnum(base::FileStream&)>& write,
                                 platform::FileError* error = nullptr, const base::WString& keepReplacedAs = {},
                                 base::WString* notKept = nullptr);

}  // namespace file
