/*
 * Tests the per-user data container singleton: SetRootPath creates the root folder or returns an
 * error when it cannot, and later lookups, listings and opens take paths relative to that root.
 */
#include "Core/File/UserDataFileContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/Stream.h"
#include "tests/Support/TempFolder.h"

namespace {

class UserDataFileContainerTest : public ::testing::Test {
 protected:
  void TearDown() override { SingletonRegistry::Shutdown(); }

  testing_support::TempFolder folder_;
  file::UserDataFileContainer* container_ = file::UserDataFileContainer::Instance();
};

// The start-up logs a per-user folder it cannot have; it learns that here.
TEST_F(UserDataFileContainerTest, ARootThatCannotBeCreatedIsReported) {
  // A file stands where the parent folder would go, so the root below it cannot be made.
  folder_.WriteFile("Orvane", "a file where the maker's folder would be");
  EXPECT_NE(container_->SetRootPath(folder_.Wide("Orvane/Lanternfall2")), QL_OK);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "Orvane/Lanternfall2"));
}

TEST_F(UserDataFileContainerTest, TheRootIsCreatedAndPathsAreTakenFromIt) {
  // The path is given with a backslash, and the root comes back with forward slashes and a
  // trailing slash.
  EXPECT_EQ(container_->SetRootPath(folder_.Wide("Orvane\\Lanternfall2")), QL_OK);
  EXPECT_EQ(container_->GetRootPath(), folder_.Wide("Orvane/Lanternfall2/"));
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "Orvane/Lanternfall2"));

  folder_.WriteFile("Orvane/Lanternfall2/saves/a.txt", "abc");
  EXPECT_TRUE(container_->FileExists(u"saves/a.txt", nullptr, 0, nullptr));
  // FileExists is false for a folder, which FolderExists reports instead.
  EXPECT_FALSE(container_->FileExists(u"saves", nullptr, 0, nullptr));
  EXPECT_TRUE(container_->FolderExists(u"saves"));

  std::vector<base::WString> files;
  // Listed names are relative to the listed folder.
  ASSERT_EQ(container_->ListFiles(u"saves", false, files, true), QL_OK);
  EXPECT_EQ(files, std::vector<base::WString>{u"a.txt"});

  std::unique_ptr<file::FileInfo> info(container_->Open(u"saves/a.txt", nullptr, 0, nullptr));
  ASSERT_NE(info, nullptr);
  std::unique_ptr<base::Stream> stream(info->OpenStream());
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetSize(), 3u);
  // A missing file gives a null stream.
  EXPECT_EQ(std::unique_ptr<base::Stream>(container_->OpenStream(u"missing.txt")), nullptr);
}

}  // namespace
