/*
 * Tests the pack format from three sides: BuildPack turns a disk folder into a pack, PackDirectory
 * reads and writes the directory at the pack's start, and the file manager answers for a mounted
 * path prefix from the pack. The helpers build the expected bytes by hand. Numbers are
 * little-endian 32-bit, names are UTF-16LE, and each file has one entry. The directory is followed
 * by its own checksum and then the files' bytes. The fixture writes folder kp to a data root.
 * Mounted rewrites the pack and recreates the file manager, so a test that records the log must
 * add its output after calling Mounted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "Core/Base/Checksum.h"
#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/Stream.h"
#include "Core/Base/StreamCreator.h"
#include "Core/File/Archiver.h"
#include "Core/File/BuildPack.h"
#include "Core/File/FileManager.h"
#include "tests/Support/DataRoot.h"
#include "tests/Support/FileSizeLimit.h"
#include "tests/Support/PermissionsEnforced.h"
#include "tests/Support/RecordingLogOutput.h"

namespace {

using Names = std::vector<base::WString>;

// Lowest byte first: U32(76) gives the bytes 76, 0, 0, 0.
std::string U32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// Turns ASCII into UTF-16LE by putting a zero byte after each character, so "ab" becomes the four
// bytes a, 0, b, 0.
std::string Utf16(const std::string& ascii) {
  std::string bytes;
  for (const char c : ascii) bytes += {c, '\0'};
  return bytes;
}

// The checksum the pack stores for each file's bytes and for the directory as a whole.
std::uint32_t Sum(const std::string& bytes) { return base::Checksum32(bytes.data(), bytes.size()); }

// One directory entry holds the name length in characters, the name as UTF-16LE, the size, the
// offset from the start of the pack, one flags byte written as zero and the checksum. A name of n
// characters takes 17 + 2n bytes, so "a/c.txt" takes 31 and "b.txt" takes 27.
std::string Entry(const std::string& name, std::uint32_t size, std::uint32_t offset, std::uint32_t checksum = 0) {
  return U32(static_cast<std::uint32_t>(name.size())) + Utf16(name) + U32(size) + U32(offset) + '\0' + U32(checksum);
}

// The directory's bytes followed by their checksum.
std::string Directory(const std::string& bytes) { return bytes + U32(Sum(bytes)); }

// A length-prefixed tag of 10 bytes. With the 4-byte entry count after it, the first entry starts
// at byte 14.
const std::string kHeader = U32(6) + "qlpack";

// A data root holding the folder "kp" and, once built, its pack "data.dat".
class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears mounts left on the shared instance by an earlier test, so kp is answered from the
    // disk until a test mounts a pack.
    files_->mounts.clear();
    root_.WriteFile("kp/b.txt", "BBB");
    root_.WriteFile("kp/a/c.txt", "cc");
  }
  // The file manager with its mounts, and the log with the outputs a test
  // gave it, start afresh for the next test.
  void TearDown() override { SingletonRegistry::Shutdown(); }

  // The offsets are traced as follows. Header and count take 14 bytes, "a/c.txt" takes 31 and
  // "b.txt" takes 27, which makes 72. The 4-byte directory checksum brings this to 76, so "cc"
  // starts at 76 and "BBB" at 78. Entries come in name order, so "a/c.txt" comes before "b.txt".
  std::string ExamplePack() const {
    return Directory(kHeader + U32(2) + Entry("a/c.txt", 2, 76, Sum("cc")) + Entry("b.txt", 3, 78, Sum("BBB"))) + "cc" +
           "BBB";
  }

  // A fresh file manager each time: it caches the archivers it made.
  file::FileManager& Mounted(const std::string& packBytes) {
    root_.WriteFile("data.dat", packBytes);
    // Shutdown drops the old file manager with its cached archivers. files_ is then taken again,
    // so that it points at the new instance.
    SingletonRegistry::Shutdown();
    files_ = file::FileManager::Instance();
    // Every path beginning "kp/" is now routed to data.dat instead of the disk folder.
    files_->mounts[u"kp/"] = u"data.dat";
    return *files_;
  }

  testing_support::DataRoot root_;
  // Taken when the fixture is built, and replaced by Mounted.
  file::FileManager* files_ = file::FileManager::Instance();
  // Filled only in tests that add a RecordingLogOutput.
  std::vector<base::WString> log_;
};

TEST_F(PackTest, TheBuilderWritesTheExactFormat) {
  ASSERT_EQ(BuildPack(u"kp", u"data.dat"), QL_OK);
  // The built pack must equal the hand-built bytes exactly: header, entries in name order,
  // directory checksum, then file bytes.
  EXPECT_EQ(root_.ReadFile("data.dat"), ExamplePack());

  std::filesystem::create_directory(root_.Path() / "empty");
  // An empty folder, named here with a trailing slash, gives a pack of just the header, a zero
  // count and the checksum.
  ASSERT_EQ(BuildPack(u"empty/", u"empty.dat"), QL_OK);
  EXPECT_EQ(root_.ReadFile("empty.dat"), Directory(kHeader + U32(0)));
}

TEST_F(PackTest, ADirectoryReadsBackAsWritten) {
  const std::string bytes = ExamplePack();
  base::MemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  file::PackDirectory directory;
  ASSERT_EQ(directory.Read(stream), QL_OK);
  ASSERT_EQ(directory.entries.size(), 2u);
  EXPECT_EQ(directory.entries.at(u"a/c.txt").offset, 76u);
  EXPECT_EQ(directory.entries.at(u"b.txt").size, 3u);
  EXPECT_EQ(directory.entries.at(u"b.txt").checksum, Sum("BBB"));
  // GetByteSize counts the directory with its trailing checksum (76 by the trace in ExamplePack),
  // not the file bytes after it.
  EXPECT_EQ(directory.GetByteSize(), 76u);

  base::MemoryStream written;
  ASSERT_EQ(directory.Write(written), QL_OK);
  // Writing the directory back gives the first 76 bytes of the pack, checksum included.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.GetData()), written.GetSize()), bytes.substr(0, 76));
}

TEST_F(PackTest, AMountedPackAnswersForItsPrefix) {
  root_.WriteFile("kp/a/d.txt", "d");
  root_.WriteFile("kp/a/deep/e.txt", "e");
  ASSERT_EQ(BuildPack(u"kp", u"data.dat"), QL_OK);
  std::filesystem::remove_all(root_.Path() / "kp");  // from now on only the pack knows the files
  file::FileManager& files = Mounted(root_.ReadFile("data.dat"));

  std::unique_ptr<file::FileInfo> info(files.Open(u"kp/b.txt", nullptr, 0, nullptr));
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsFromArchive());
  std::unique_ptr<base::Stream> stream(info->OpenStream());
  ASSERT_NE(stream, nullptr);
  // The buffer starts zeroed, so std::string(buffer) stops after the three bytes read. The second
  // read is at the end and returns 0.
  char buffer[8] = {};
  EXPECT_EQ(stream->Read(buffer, 8), 3u);
  EXPECT_EQ(std::string(buffer), "BBB");
  EXPECT_EQ(stream->Read(buffer, 8), 0u);

  // Names are compared case-sensitively.
  EXPECT_FALSE(files.FileExists(u"kp/B.txt", nullptr, 0, nullptr)) << "names match exactly";
  EXPECT_TRUE(files.FolderExists(u"kp/a"));
  // "kp/b" is only the start of the file name "b.txt", not a folder.
  EXPECT_FALSE(files.FolderExists(u"kp/b"));

  Names folders;
  // Only the direct folder "a" comes back; "deep" lies one level below it.
  ASSERT_EQ(files.ListFolders(u"kp/", folders, true), QL_OK);
  EXPECT_EQ(folders, Names{u"a"});
  Names shallow;
  // With the first flag false and the last true, the result holds only a's own files as bare
  // names, without deep/e.txt.
  ASSERT_EQ(files.ListFiles(u"kp/a", false, shallow, true), QL_OK);
  EXPECT_EQ(shallow, (Names{u"c.txt", u"d.txt"}));
  Names deep;
  // With the first flag true and the last false, files in subfolders come too, as full paths under
  // the prefix.
  ASSERT_EQ(files.ListFiles(u"kp/a", true, deep, false), QL_OK);
  EXPECT_EQ(deep, (Names{u"kp/a/c.txt", u"kp/a/d.txt", u"kp/a/deep/e.txt"}));

  base::WString remainder;
  std::unique_ptr<base::StreamCreator> creator(
      files.RouteToPack(u"kp/a/c.txt", remainder)->CreateStreamCreator(remainder));
  base::Stream* made = nullptr;
  ASSERT_EQ(creator->Create(made), QL_OK);
  EXPECT_EQ(std::unique_ptr<base::Stream>(made)->GetSize(), 2u);
}

// Files larger than what a packed stream buffers, read the way parsers and
// streamed music read them.
TEST_F(PackTest, ALargePackedFileReadsBackWholeInSmallPiecesAndSeeks) {
  std::string music(300000, '\0');
  // Each byte depends on its position, so bytes read from the wrong offset show up as a mismatch
  // against music.
  for (std::size_t i = 0; i < music.size(); ++i) music[i] = static_cast<char>(i * 7 + i / 251);
  root_.WriteFile("kp/music.ogg", music);
  ASSERT_EQ(BuildPack(u"kp", u"data.dat"), QL_OK);
  std::filesystem::remove_all(root_.Path() / "kp");
  file::FileManager& files = Mounted(root_.ReadFile("data.dat"));
  std::unique_ptr<file::FileInfo> info(files.Open(u"kp/music.ogg", nullptr, 0, nullptr));
  ASSERT_NE(info, nullptr);
  std::unique_ptr<base::Stream> stream(info->OpenStream());
  ASSERT_NE(stream, nullptr);

  std::string read;
  char chunk[1024];
  // Read sizes run 1, 14, 27, … and grow by 13 until they pass 996, then wrap: 988 gives 1001,
  // then 17. The largest is 996 + 13 = 1009, which fits the 1024-byte chunk. The loop stops at the
  // first read that returns 0.
  for (std::uint32_t size = 1, got; (got = stream->Read(chunk, size)) > 0; size = size % 997 + 13)
    read.append(chunk, got);
  EXPECT_TRUE(read == music) << "read " << read.size() << " of " << music.size() << " bytes";

  // Seeking 5 back from the end leaves 5 bytes, so asking for 10 returns 5.
  stream->Seek(-5, base::kSeekEnd);
  ASSERT_EQ(stream->Read(chunk, 10), 5u);
  EXPECT_EQ(std::string(chunk, 5), music.substr(music.size() - 5));
  stream->Seek(70000, base::kSeekBegin);
  ASSERT_EQ(stream->Read(chunk, 3), 3u);
  EXPECT_EQ(std::string(chunk, 3), music.substr(70000, 3));

  base::WString remainder;
  file::Archiver* pack = files.RouteToPack(u"kp/music.ogg", remainder);
  std::unique_ptr<base::StreamCreator> creator(pack->CreateStreamCreator(remainder));
  base::Stream* made = nullptr;
  ASSERT_EQ(creator->Create(made), QL_OK);
  const std::unique_ptr<base::Stream> created(made);
  std::string whole(music.size(), '\0');
  // A stream from the stream maker must return the whole file in one read.
  ASSERT_EQ(created->Read(whole.data(), static_cast<std::uint32_t>(whole.size())), music.size());
  EXPECT_TRUE(whole == music);
}

struct CorruptCase {
  const char* what;
  std::string bytes;
  // How many entries the directory still holds after its Read fails.
  std::size_t entriesKept;
};

TEST_F(PackTest, ADamagedPackFailsCleanlyAndHidesTheDisk) {
  const std::string good = ExamplePack();
  // The flags byte of the first entry, which nothing else reads.
  std::string flagChanged = good;
  // Index 40 is 14 bytes of header and count, 4 of name length, 14 of the UTF-16 name "a/c.txt"
  // and 8 of size and offset. Every length still fits, so only the directory checksum can catch
  // the change.
  flagChanged[14 + 4 + 14 + 8] = '\x01';
  // Notes on some rows. Cut at 50 bytes, the pack ends inside the second entry; the first entry is
  // whole but its data at 76 lies past 50, and none is kept. In "a file beyond the end" the first
  // entry's bytes at 72 fit and it is kept, while offset 900 does not fit. Offset 2 plus size
  // 0xFFFFFFFF wraps to 1 in 32 bits. The last row has offsets consistent with a directory of 72
  // bytes but lacks the trailing checksum.
  const CorruptCase cases[] = {
      {"a tag off by one letter", U32(6) + "qlpacc" + good.substr(10), 0},
      {"a tag length beyond the file", U32(0xFFFFFFF0) + "qlpack", 0},
      {"no entry count", kHeader, 0},
      {"a directory cut short", good.substr(0, 50), 0},
      {"a directory cut in its second entry", kHeader + U32(2) + Entry("x", 0, 14) + Entry("yy", 0, 14).substr(0, 6),
       1},
      {"a name longer than the pack", kHeader + U32(1) + U32(0x7FFFFFFF) + "ab", 0},
      {"a count beyond the entries", kHeader + U32(0xFFFFFFFF) + Entry("x", 0, 20), 1},
      {"a file beyond the end", kHeader + U32(2) + Entry("a/c.txt", 2, 72) + Entry("b.txt", 3, 900) + "ccBBB", 1},
      {"an offset that wraps in 32 bits", kHeader + U32(1) + Entry("x", 0xFFFFFFFF, 2) + "x", 0},
      {"a directory changed where its lengths still fit", flagChanged, 0},
      {"a directory without its checksum, as the design's packs are",
       kHeader + U32(2) + Entry("a/c.txt", 2, 72) + Entry("b.txt", 3, 74) + "ccBBB", 0},
  };
  for (const auto& c : cases) {
    base::MemoryStream stream(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
    file::PackDirectory directory;
    EXPECT_EQ(directory.Read(stream), QL_FAIL) << c.what;
    EXPECT_EQ(directory.entries.size(), c.entriesKept) << c.what;

    file::FileManager& files = Mounted(c.bytes);
    // SetUp wrote kp/b.txt to the disk, so false here shows that a damaged mounted pack hides the
    // disk folder rather than falling back to it.
    EXPECT_FALSE(files.FileExists(u"kp/b.txt", nullptr, 0, nullptr)) << c.what << ": the disk must not answer";
  }
}

// A byte of one file changed after the pack was built: that file exists but
// does not open, by a stream or a stream maker, and the log names it once;
// the others open as before.
TEST_F(PackTest, AFileWhoseBytesChangedDoesNotOpenAndTheOthersDo) {
  std::string pack = ExamplePack();
  // Flips a bit in the middle byte of "BBB". The directory and its checksum are untouched, only
  // the file's own checksum fails.
  pack[pack.size() - 2] ^= 0x01;
  file::FileManager& files = Mounted(pack);
  // Added after Mounted, whose Shutdown would drop an output added earlier.
  base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  base::WString remainder;
  file::Archiver* archiver = files.RouteToPack(u"kp/b.txt", remainder);
  ASSERT_NE(archiver, nullptr);
  EXPECT_TRUE(archiver->IsWhole()) << "the directory itself is whole";
  EXPECT_TRUE(files.FileExists(u"kp/b.txt", nullptr, 0, nullptr));
  // Each kind of open is tried twice, yet the count below expects the damage line exactly once.
  for (int open = 0; open < 2; ++open) {
    EXPECT_EQ(std::unique_ptr<base::Stream>(archiver->OpenStream(u"b.txt")), nullptr);
    EXPECT_EQ(std::unique_ptr<base::StreamCreator>(archiver->CreateStreamCreator(u"b.txt")), nullptr);
  }
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                          [](const base::WString& line) {
                            return line.find(u"'b.txt' is damaged, its bytes fail their checksum") != line.npos;
                          }),
            1);

  const std::unique_ptr<base::Stream> whole(archiver->OpenStream(u"a/c.txt"));
  ASSERT_NE(whole, nullptr);
  char bytes[4] = {};
  EXPECT_EQ(whole->Read(bytes, 4), 2u);
  EXPECT_EQ(std::string(bytes), "cc");
}

TEST_F(PackTest, AFailedRebuildKeepsTheOldPack) {
  ASSERT_EQ(BuildPack(u"kp", u"data.dat"), QL_OK);
  const std::string old = root_.ReadFile("data.dat");

  // A source folder that does not exist fails the build and leaves the existing pack as it was.
  EXPECT_EQ(BuildPack(u"missing", u"data.dat"), QL_FAIL);
  EXPECT_EQ(root_.ReadFile("data.dat"), old);

  root_.WriteFile("kp/new.txt", "new");
  {
    // The new pack cannot be written whole, as on a full disk.
    const testing_support::FileSizeLimit full(16);
    EXPECT_EQ(BuildPack(u"kp", u"data.dat"), QL_FAIL);
  }
  EXPECT_EQ(root_.ReadFile("data.dat"), old);
  EXPECT_FALSE(std::filesystem::exists(root_.Path() / "data.dat.tmp"));

  std::filesystem::remove_all(root_.Path() / "kp/a");
  ASSERT_EQ(BuildPack(u"kp", u"data.dat"), QL_OK) << "a rebuild replaces the pack entirely";
  // With folder a removed, the entries are "b.txt" (27 bytes) and "new.txt" (31 bytes). 14 + 27 +
  // 31 = 72, plus the checksum gives 76, so "BBB" sits at 76 and "new" at 79.
  EXPECT_EQ(
      root_.ReadFile("data.dat"),
      Directory(kHeader + U32(2) + Entry("b.txt", 3, 76, Sum("BBB")) + Entry("new.txt", 3, 79, Sum("new"))) + "BBBnew");
}

TEST_F(PackTest, AFolderThatCannotBeReadFailsTheBuildByNameAndKeepsTheOldPack) {
  namespace fs = std::filesystem;
  ASSERT_EQ(BuildPack(u"kp", u"data.dat"), QL_OK);
  const std::string old = root_.ReadFile("data.dat");
  root_.WriteFile("kp/a/new.txt", "new");
  base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
  const fs::path folder = root_.Path() / "kp/a";
  struct Unreadable {
    const char* what;
    fs::perms perms;
  };
  for (const Unreadable c :
       {Unreadable{"not even its names", fs::perms::none}, Unreadable{"its names only", fs::perms::owner_read}}) {
    SCOPED_TRACE(c.what);
    log_.clear();
    // Permissions are set before privileges are lowered, and the build runs only if the lowered
    // process truly cannot reach c.txt.
    fs::permissions(folder, c.perms);
    bool lowered = false;
    bool readable = false;
    QLResultEnum result = QL_OK;
    {
      // A run as root could not otherwise meet a folder it may not read.
      const testing_support::PermissionsEnforced enforced;
      std::error_code error;
      lowered = enforced.lowered();
      readable = fs::exists(folder / "c.txt", error) && !error;
      if (lowered && !readable) result = BuildPack(u"kp", u"data.dat");
    }
    // Restored before any assertion or skip, so that a failure still leaves the folder removable
    // by the data root.
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_TRUE(lowered);
    if (readable) GTEST_SKIP() << "this process reads folders without permission and cannot give that up";

    EXPECT_EQ(result, QL_FAIL);
    EXPECT_EQ(root_.ReadFile("data.dat"), old);
    EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [](const base::WString& line) {
      // The folder appears in the log in the form 'kp/a/', with a trailing slash.
      return line.find(u"'kp/a/'") != base::WString::npos;
    })) << "the log names the folder";
  }
}

TEST_F(PackTest, AMountedFolderIsPackedFromTheDisk) {
  ASSERT_EQ(BuildPack(u"kp", u"data.dat"), QL_OK);
  // The mount is set on the instance directly. z.txt is then written only to the disk, after the
  // pack was built.
  files_->mounts[u"kp/"] = u"data.dat";
  root_.WriteFile("kp/z.txt", "z");
  ASSERT_EQ(BuildPack(u"kp/", u"data.dat"), QL_OK);
  // The rebuild holds z.txt, so building "kp/" read the disk folder even though "kp/" was mounted
  // from the old pack.
  EXPECT_NE(root_.ReadFile("data.dat").find(Utf16("z.txt")), std::string::npos);
}

}  // namespace
