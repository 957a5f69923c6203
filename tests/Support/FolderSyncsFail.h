#pragma once

namespace testing_support {

// While one lives, every fsync() of a folder in this process fails as on a
// disk that cannot write, with EIO, before the system is asked; a file's
// fsync goes through.
class FolderSyncsFail {
 public:
  FolderSyncsFail();
  ~FolderSyncsFail();
  FolderSyncsFail(const FolderSyncsFail&) = delete;
  FolderSyncsFail& operator=(const FolderSyncsFail&) = delete;

  static bool Active();
};

}  // namespace testing_support
