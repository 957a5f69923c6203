/*
 * Checks FileManager against a fresh data root for each test. A path under a mounted prefix is
 * routed to a pack file, and Open tries candidate extensions in order. Folder listings are checked
 * with recursion and a looping symlink, and CreateFolders with missing parents. ReadTextFile and
 * ReadFileToString are checked on a byte-order mark and a zero byte. FileManager is a shared
 * singleton, so its mounts are cleared before and after each test to stop one test's mount routing
 * another's paths.
 */
#include "Core/File/FileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "Core/Base/Stream.h"
#include "Core/File/Folders.h"
#include "Core/File/TextFile.h"
#include "tests/Support/DataRoot.h"

namespace {

// Runs a test inside its own data root, with no mounts.
class FileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { files_->mounts.clear(); }
  void TearDown() override { files_->mounts.clear(); }

  // Listing order is not pinned, so results are sorted before they are compared.
  std::vector<base::WString> Sorted(std::vector<base::WString> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::DataRoot root_;
  file::FileManager* files_ = file::FileManager::Instance();
};

// The mount takes effect only once data.dat exists: before that the path falls through to disk;
// after it, RouteToPack strips the prefix and the disk copy is no longer seen.
TEST_F(FileManagerTest, AMountedPrefixIsAnsweredByItsPackOnlyWhileThePackExists) {
  root_.WriteFile("kp/levels/a.xml", "<level/>");
  root_.WriteFile("x/kp/a", "disk");
  files_->mounts[u"kp/"] = u"data.dat";

  EXPECT_TRUE(files_->FileExists(u"kp/levels/a.xml", nullptr, 0, nullptr)) << "no pack: read from disk";

  // An empty data.dat is enough for the route to be taken, and lookups through it are then
  // expected to fail even though the disk file is still there.
  root_.WriteFile("data.dat", "");
  base::WString remainder;
  EXPECT_NE(files_->RouteToPack(u"kp/levels/a.xml", remainder), nullptr);
  EXPECT_EQ(remainder, u"levels/a.xml");
  EXPECT_FALSE(files_->FileExists(u"kp/levels/a.xml", nullptr, 0, nullptr)) << "the pack answers, not the disk";
  EXPECT_EQ(std::unique_ptr<file::FileInfo>(files_->Open(u"kp/levels/a.xml", nullptr, 0, nullptr)), nullptr);
  // x/kp/a contains the prefix but does not start with it, so it stays on disk.
  EXPECT_TRUE(files_->FileExists(u"x/kp/a", nullptr, 0, nullptr)) << "the prefix must begin the path";
}

TEST_F(FileManagerTest, OpenTriesTheExtensionsInOrder) {
  root_.WriteFile("menu.psd", "layered");
  root_.WriteFile("menu", "plain");
  const base::WString extensions[] = {u".psd", u""};
  int index = -1;
  // Extensions are tried in array order, so menu.psd wins over the bare menu although both exist;
  // index gives the slot that matched, GetName the name as asked and GetPath the file found.
  std::unique_ptr<file::FileInfo> info(files_->Open(u"menu", extensions, 2, &index));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(info->GetName(), u"menu");
  EXPECT_EQ(info->GetPath(), u"menu.psd");
  EXPECT_FALSE(info->IsFromArchive());

  std::unique_ptr<base::Stream> stream(info->OpenStream());
  ASSERT_NE(stream, nullptr);
  // 7 is the length of "layered", proving the stream reads menu.psd and not menu.
  EXPECT_EQ(stream->GetSize(), 7u);

  EXPECT_EQ(std::unique_ptr<file::FileInfo>(files_->Open(u"Menu", nullptr, 0, nullptr)), nullptr)
      << "names match exactly";
  EXPECT_FALSE(files_->FileExists(u"kp", nullptr, 0, nullptr));
}

TEST_F(FileManagerTest, ListingsGiveFilesAndFolders) {
  root_.WriteFile("data/a.txt", "a");
  root_.WriteFile("data/sub/b.txt", "b");
  root_.WriteFile("data/sub/deeper/c.txt", "c");
  // The link points back at data, so a recursive listing that followed it would never end; the
  // deep listing must hold only the three real files, while ListFolders still names loop as a
  // folder.
  std::filesystem::create_directory_symlink(root_.Path() / "data", root_.Path() / "data/sub/loop");

  std::vector<base::WString> flat;
  // With the last argument true, entries come back relative to the folder; with it false, as in
  // the next call, they carry the folder path, and a trailing '\\' on the folder is read as '/'.
  ASSERT_EQ(files_->ListFiles(u"data", false, flat, true), QL_OK);
  EXPECT_EQ(flat, std::vector<base::WString>{u"a.txt"});

  std::vector<base::WString> deep;
  ASSERT_EQ(files_->ListFiles(u"data\\", true, deep, false), QL_OK);
  EXPECT_EQ(Sorted(deep), (std::vector<base::WString>{u"data/a.txt", u"data/sub/b.txt", u"data/sub/deeper/c.txt"}));

  std::vector<base::WString> folders;
  ASSERT_EQ(files_->ListFolders(u"data/sub", folders, true), QL_OK);
  EXPECT_EQ(Sorted(folders), (std::vector<base::WString>{u"deeper", u"loop"}));

  std::vector<base::WString> none;
  // A missing folder is an error rather than an empty result, and it leaves the vector untouched.
  EXPECT_NE(files_->ListFiles(u"absent", true, none, true), QL_OK) << "a folder that is not there is not an empty one";
  EXPECT_TRUE(none.empty());
}

TEST_F(FileManagerTest, CreateFoldersMakesEveryMissingParent) {
  std::filesystem::create_directory(root_.Path() / "base");
  // Mixed separators and a trailing '/' are accepted, and both base/a and base/a/b are made.
  EXPECT_EQ(file::CreateFolders(u"base\\a/b/"), QL_OK);
  EXPECT_TRUE(files_->FolderExists(u"base/a/b"));
  EXPECT_EQ(file::CreateFolders(u"base/a/b"), QL_OK) << "an existing folder is fine";

  root_.WriteFile("blocked", "a file");
  // A file standing where a folder is needed makes the call fail.
  EXPECT_EQ(file::CreateFolders(u"blocked/inner"), QL_FAIL);
}

struct TextCase {
  const char* what;
  std::string bytes;
  std::string expected;
  bool bom;
};

TEST_F(FileManagerTest, ReadTextFile) {
  // A leading mark is stripped and reported, a zero byte ends the text, and a file too short to
  // hold a mark is read as plain text.
  const TextCase cases[] = {
      {"only a byte-order mark", "\xEF\xBB\xBF", "", true},
      {"a mark before text", "\xEF\xBB\xBFkey;value", "key;value", true},
      {"two bytes", "ab", "ab", false},
      {"a zero byte cuts the text", std::string("abc\0def", 7), "abc", false},
      {"no mark", "plain text", "plain text", false},
      {"empty", "", "", false},
  };
  for (const auto& c : cases) {
    root_.WriteFile("text.csv", c.bytes);
    // bom starts opposite to the expected value, so every case proves ReadTextFile wrote it.
    bool bom = !c.bom;
    EXPECT_EQ(file::ReadTextFile(u"text.csv", file::kMostTextBytes, &bom), c.expected) << c.what;
    EXPECT_EQ(bom, c.bom) << c.what;
  }
  bool bom = true;
  EXPECT_EQ(file::ReadTextFile(u"missing.csv", file::kMostTextBytes, &bom), "");
  EXPECT_FALSE(bom);
}

TEST_F(FileManagerTest, ReadFileToStringKeepsTheMark) {
  root_.WriteFile("raw", std::string("\xEF\xBB\xBFx\0y", 6));
  // Unlike ReadTextFile the mark is kept, but the zero byte still ends the string.
  EXPECT_EQ(ReadFileToString(u"raw"), "\xEF\xBB\xBFx");
  EXPECT_EQ(ReadFileToString(u"missing"), "");
}

}  // namespace
