#pragma once

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/Support/FileSizeLimit.h"
#include "tests/Support/PermissionsEnforced.h"

namespace testing_support {

// How a folder the game writes into fails it.
enum class FolderTrouble {
  // No file of this process grows beyond a few bytes, as on a full disk.
  kFull,
  // The folder may not be written, and that binds this thread even as root.
  kReadOnly,
  // The folder is moved aside and a file stands in its place.
  kNotAFolder,
  // The folder is moved aside.
  kGone,
};

// While it lives, every write into the folder fails in that way; then the
// folder is as it was.
class FolderInTrouble {
 public:
  FolderInTrouble(const std::filesystem::path& folder, FolderTrouble trouble)
      : folder_(folder), aside_(folder.string() + ".aside"), trouble_(trouble) {
    namespace fs = std::filesystem;
    switch (trouble) {
      case FolderTrouble::kFull: full_.emplace(kRoomLeft); break;
      case FolderTrouble::kReadOnly:
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
        enforced_.emplace();
        holds_ = !std::ofstream(folder_ / "probe").is_open();
        if (!holds_) fs::remove(folder_ / "probe");
        break;
      case FolderTrouble::kNotAFolder:
        fs::rename(folder_, aside_);
        std::ofstream(folder_) << "a file";
        break;
      case FolderTrouble::kGone: fs::rename(folder_, aside_); break;
    }
  }
  ~FolderInTrouble() {
    namespace fs = std::filesystem;
    full_.reset();
    enforced_.reset();
    switch (trouble_) {
      case FolderTrouble::kFull: break;
      case FolderTrouble::kReadOnly: fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add); break;
      case FolderTrouble::kNotAFolder:
        fs::remove(folder_);
        fs::rename(aside_, folder_);
        break;
      case FolderTrouble::kGone: fs::rename(aside_, folder_); break;
    }
  }
  FolderInTrouble(const FolderInTrouble&) = delete;
  FolderInTrouble& operator=(const FolderInTrouble&) = delete;

  // False when this process writes into a read-only folder all the same.
  bool holds() const { return holds_; }
  // Where the folder's files are meanwhile.
  std::filesystem::path Contents() const {
    return trouble_ == FolderTrouble::kNotAFolder || trouble_ == FolderTrouble::kGone ? aside_ : folder_;
  }

 private:
  // Less than any profiles document.
  static constexpr rlim_t kRoomLeft = 64;

  std::filesystem::path folder_;
  std::filesystem::path aside_;
  FolderTrouble trouble_;
  bool holds_ = true;
  std::optional<FileSizeLimit> full_;
  std::optional<PermissionsEnforced> enforced_;
};

}  // namespace testing_support
