#pragma once

#include "Core/Base/WString.h"

namespace file {

// Why a file the program asked for gave nothing to read.
enum class ReadProblem { kNone, kMissing, kNotAFile, kTooLarge, kUnreadable };

// kNotAFile when a folder, a pipe or a device stands under the name on the
// disk, else kMissing: the path names no file the file manager can open.
ReadProblem WhyNoFile(const base::WString& path);
// As it follows the file's name: "is missing", "is not a file"...
base::WString Describe(ReadProblem problem);

}  // namespace file
