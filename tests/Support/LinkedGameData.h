#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "tests/Support/TempFolder.h"

namespace testing_support {

// The game's built data seen through links from a folder of the test's own,
// but for the entries directly in kp/ that the test leaves out, to write its
// own there or to go without them: data a test may damage without touching
// the build's.
class LinkedGameData : public TempFolder {
 public:
  explicit LinkedGameData(const std::set<std::string>& leftOut = {}) {
    const std::filesystem::path built(LF_GAME_DATA_ROOT);
    for (const auto& entry : std::filesystem::directory_iterator(built))
      if (entry.path().filename() != "kp") Link(entry, Path() / entry.path().filename());
    std::filesystem::create_directory(Path() / "kp");
    for (const auto& entry : std::filesystem::directory_iterator(built / "kp"))
      if (!leftOut.contains(entry.path().filename().string())) Link(entry, Path() / "kp" / entry.path().filename());
  }

 private:
  static void Link(const std::filesystem::directory_entry& entry, const std::filesystem::path& at) {
    if (entry.is_directory())
      std::filesystem::create_directory_symlink(entry.path(), at);
    else
      std::filesystem::create_symlink(entry.path(), at);
  }
};

}  // namespace testing_support
