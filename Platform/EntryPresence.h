#pragma once

#include <string>

namespace platform {

// True when anything lies at the UTF-8 path, a link that leads nowhere
// included. GetEntryKind follows links, so such a link reads as missing there.
bool EntryExists(const std::string& path);

}  // namespace platform
