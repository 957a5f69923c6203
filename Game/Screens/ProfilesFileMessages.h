#pragma once

#include "Core/Base/WString.h"
#include "Core/File/Profiles.h"

// What the player reads when the profiles file fails them, in the string
// table's words, naming the folder or the file and the cause.

// A save that failed: why, and that play goes on.
base::WString SaveFailureMessage(const file::SaveFailure& failure);
// A profiles file the start could not read and began anew, or from the last
// good copy: why, and where the old file is kept, or that it could not be
// moved aside.
base::WString SetAsideMessage(const file::ProfilesSetAside& setAside);
// A save that went through without keeping the last good copy: where, why,
// and that the progress is saved.
base::WString LastGoodCopyNotKeptMessage(const file::SaveFailure& failure);
// A save that went through but is not on the disk yet: where, why, and that
// a power cut may undo it.
base::WString SaveNotOnDiskMessage(const file::SaveFailure& failure);
