#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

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

  // Replaces the linked file at relative (under the data root) by one of its
  // own with these bytes: the folders above it become folders of the test's
  // own whose other entries link to the built ones. The built file is never
  // written through its link.
  void ReplaceFile(const std::filesystem::path& relative, std::string_view bytes) {
    RemoveFile(relative);
    WriteFile(relative.generic_string(), bytes);
  }

  // Takes the linked file at relative away, as ReplaceFile would replace it.
  void RemoveFile(const std::filesystem::path& relative) {
    std::filesystem::path folder;
    for (const std::filesystem::path& part : relative.parent_path()) {
      folder /= part;
      if (!std::filesystem::is_symlink(Path() / folder)) continue;
      std::filesystem::remove(Path() / folder);
      std::filesystem::create_directory(Path() / folder);
      for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LF_GAME_DATA_ROOT) / folder))
        Link(entry, Path() / folder / entry.path().filename());
    }
    std::filesystem::remove(Path() / relative);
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
