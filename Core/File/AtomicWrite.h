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
// With keepReplacedAs, the file that path named until then is kept under
// that name too, replacing what was there; failing to keep it is logged and
// fails nothing.
QLResultEnum WriteFileAtomically(const base::WString& path, const std::function<QLResultEnum(base::FileStream&)>& write,
                                 platform::FileError* error = nullptr, const base::WString& keepReplacedAs = {});

}  // namespace file
