#pragma once

#include <vector>

#include "Core/Base/WString.h"

// What the player reads of each of the game's own files that could not be
// read, or gave nothing, and that the game goes on without: the feature
// switches, the catalogue of the ember store, the sound sheet, the sounds it
// names and the music (the first such file, and how many more), the
// lessons, the dialogs' effects and the particle effects, each naming the
// file and what the game goes without. Empty when every one was read. A file
// read whole that lacks an element or a value it may go without is not among
// them.
std::vector<base::WString> DamagedDataNotices();

// One of the game's own files that could not be read: what the player reads
// of it, in the string table's words of that key, naming the file.
base::WString DamagedDataNotice(const char16_t* key, const base::WString& path);
