#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "Core/Base/WString.h"

// The checks of the game's own files it goes on without, a piece at a time
// in the idle share of the menus' frames, so that neither the start nor a
// screen's first frame waits for them: the lessons (their script and every
// page's and the skip button's pictures, read whole), the dialogs' effects,
// the sound sheet (read, cut short or without the row of a sound the game
// plays), each sound it names and each track of music, read whole; then what
// was read before: the feature switches, the ember store's catalogue and the
// particle effects.
class DamagedDataCheck {
 public:
  DamagedDataCheck();

  // Runs pieces until the clock reads until (platform::ReadCounter), at
  // least one; true once every piece has run.
  bool runUntil(std::uint64_t until);

  // What the player reads of each file that could not be read, or gave
  // nothing, naming it and what the game goes without: the first such sound
  // file and how many more. Empty when every one was read; a file read whole
  // that lacks an element or a value it may go without is not among them.
  // Complete once every piece has run.
  std::vector<base::WString> notices() const;

 private:
  std::deque<std::function<void()>> pieces_;
  base::WString soundWithoutRow_;
  bool soundSheetCut_ = false;
  std::vector<base::WString> unplayableSounds_;
};

// One of the game's own files that could not be read: what the player reads
// of it, in the string table's words of that key, naming the file.
base::WString DamagedDataNotice(const char16_t* key, const base::WString& path);
