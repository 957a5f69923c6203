/*
 * Tests the stream types: growable memory streams, read-only views over bytes kept elsewhere,
 * frame streams that expose a window of another stream, file streams, and the creators that open
 * new streams on demand. Seek, Read and Write are checked at and past the ends, where positions
 * clamp and counts come back short or zero. WriteFromStream is checked for how much of a source it
 * copies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "Core/Base/ByteViewStream.h"
#include "Core/Base/FileStream.h"
#include "Core/Base/FrameStream.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Base/StreamCreator.h"
#include "tests/Support/TempFolder.h"

namespace {

std::string Contents(base::MemoryStream& stream) {
  // Reads the stream's whole buffer, whatever its position.
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

TEST(StreamTest, MemoryReadsStopAtTheEnd) {
  base::MemoryStream stream("abcd", 4);
  stream.Seek(1, base::kSeekBegin);
  char buffer[10] = {};
  // Asking for 10 bytes from position 1 of 4 returns the 3 that are there, and the position stops
  // at the end.
  EXPECT_EQ(stream.Read(buffer, 10), 3u);
  EXPECT_EQ(std::string(buffer), "bcd");
  EXPECT_EQ(stream.GetPosition(), 4u);
  EXPECT_TRUE(stream.IsEnd());
  EXPECT_EQ(stream.Read(buffer, 10), 0u);
}

TEST(StreamTest, MemoryWritesGrowToExactlyTheirEnd) {
  base::MemoryStream grown("abcd", 4);
  grown.Seek(4, base::kSeekBegin);
  // Writing 8 bytes at the end grows the size to 12, exactly the position plus the count.
  EXPECT_EQ(grown.Write("12345678", 8), 8u);
  EXPECT_EQ(Contents(grown), "abcd12345678");
  EXPECT_EQ(grown.GetPosition(), 12u);

  base::MemoryStream inside("abcd", 4);
  inside.Seek(1, base::kSeekBegin);
  // A write inside the buffer overwrites in place and leaves the size unchanged.
  EXPECT_EQ(inside.Write("XY", 2), 2u);
  EXPECT_EQ(Contents(inside), "aXYd");

  base::MemoryStream empty;
  EXPECT_EQ(empty.Write("hi", 2), 2u);
  EXPECT_EQ(Contents(empty), "hi");
}

struct SeekCase {
  std::int32_t start;
  std::int32_t offset;
  std::int32_t origin;
  std::uint32_t expected;
};

TEST(StreamTest, MemoryViewAndFrameSeeksClamp) {
  // Each case runs on a 10-byte memory stream, a 10-byte view, and a 10-byte frame at offset 3 of
  // a 16-byte source, and all three must agree. The result stays in [0, 10]: -5 from the start
  // gives 0, 99 gives 10, and 2 before the end gives 8. The largest int offset from 4 clamps to 10
  // rather than wrapping.
  const SeekCase cases[] = {
      // clang-format off
      {0, -5, base::kSeekBegin, 0},   {0, 3, base::kSeekBegin, 3},     {0, 99, base::kSeekBegin, 10},
      {4, 2, base::kSeekCurrent, 6},  {4, -9, base::kSeekCurrent, 0},  {0, -2, base::kSeekEnd, 8},
      {0, 5, base::kSeekEnd, 10},     {4, 0x7FFFFFFF, base::kSeekCurrent, 10},
      // clang-format on
  };
  const std::string bytes = "0123456789abcdef";
  for (const auto& c : cases) {
    base::MemoryStream memory(bytes.data(), 10);
    base::ByteViewStream view(bytes.data(), 10);
    base::MemoryStream source(bytes.data(), 16);
    base::FrameStream frame(&source, false, 3, 10);
    for (base::Stream* stream : std::initializer_list<base::Stream*>{&memory, &view, &frame}) {
      stream->Seek(c.start, base::kSeekBegin);
      EXPECT_EQ(stream->Seek(c.offset, c.origin), c.expected) << c.start << " " << c.offset << " " << c.origin;
    }
  }
}

TEST(StreamTest, AViewReadsTheBytesWhereTheyLieAndRefusesWrites) {
  std::string bytes = "abcd";
  base::ByteViewStream view(bytes.data(), 4);
  view.Seek(1, base::kSeekBegin);
  // The byte is changed after the view is built and the read shows X, so the view does not read
  // from a copy.
  bytes[2] = 'X';
  char buffer[10] = {};
  EXPECT_EQ(view.Read(buffer, 10), 3u);
  EXPECT_EQ(std::string(buffer), "bXd");
  EXPECT_TRUE(view.IsEnd());
  EXPECT_EQ(view.Read(buffer, 10), 0u);

  view.Seek(0, base::kSeekBegin);
  // The write is refused with a count of 0 and leaves both the bytes and the size as they were.
  EXPECT_EQ(view.Write("zz", 2), 0u);
  EXPECT_EQ(bytes, "abXd");
  EXPECT_EQ(view.GetSize(), 4u);
  // A null pointer gives an empty view, whatever size is passed.
  EXPECT_EQ(base::ByteViewStream(nullptr, 9).GetSize(), 0u);
}

TEST(StreamTest, ReserveKeepsOrDropsAndClampsThePosition) {
  base::MemoryStream stream("abcdef", 6);
  stream.Seek(5, base::kSeekBegin);
  // Reserving 3 with true keeps the first three bytes and pulls the position from 5 back to the
  // new end.
  stream.Reserve(3, true);
  EXPECT_EQ(Contents(stream), "abc");
  EXPECT_EQ(stream.GetPosition(), 3u);
  // With false the size becomes 8; the contents are not checked.
  stream.Reserve(8, false);
  EXPECT_EQ(stream.GetSize(), 8u);
}

TEST(StreamTest, FrameStreamsNeverLeaveTheirWindow) {
  std::vector<char> file(300);
  std::iota(file.begin(), file.end(), 0);
  base::MemoryStream source(file.data(), 300);
  // Two windows over one shared source, bytes 100-149 and 200-249, each keeping its own position.
  base::FrameStream first(&source, false, 100, 50);
  base::FrameStream second(&source, false, 200, 50);

  std::vector<char> read;
  char chunk[7];
  // The 50 bytes arrive as seven reads of 7 and one of 1, with a 3-byte read of the second window
  // between each.
  for (std::uint32_t got; (got = first.Read(chunk, sizeof chunk)) > 0;) {
    read.insert(read.end(), chunk, chunk + got);
    second.Read(chunk, 3);  // interleaved reads of a shared source must not disturb the first window
  }
  ASSERT_EQ(read.size(), 50u);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), file.begin() + 100));
  EXPECT_TRUE(first.IsEnd());
  EXPECT_EQ(first.Write("x", 1), 0u);
}

TEST(StreamTest, AFrameBeyondItsSourceReadsOnlyWhatExists) {
  base::MemoryStream source("abc", 3);
  base::FrameStream frame(&source, false, 1, 40);
  char buffer[40];
  // The window starts at byte 1 of a three-byte source, so only two bytes exist inside it.
  EXPECT_EQ(frame.Read(buffer, 40), 2u);
  EXPECT_EQ(frame.Read(buffer, 40), 0u);  // the source has nothing there

  // A default frame has no source and reads nothing.
  base::FrameStream unset;
  EXPECT_EQ(unset.Read(buffer, 1), 0u);
}

TEST(StreamTest, WriteFromStreamCopiesWhatRemainsOrAll) {
  base::MemoryStream source("0123456789", 10);

  source.Seek(7, base::kSeekBegin);
  base::MemoryStream rest;
  // From position 7, a limit of 100 copies the 3 bytes that are left.
  EXPECT_EQ(rest.WriteFromStream(source, 100), 3u);
  EXPECT_EQ(Contents(rest), "789");

  source.Seek(4, base::kSeekBegin);
  base::MemoryStream all;
  // kWholeStream copies all ten bytes from the start, even though the position is 4.
  EXPECT_EQ(all.WriteFromStream(source, base::Stream::kWholeStream), 10u);
  EXPECT_EQ(Contents(all), "0123456789");

  base::MemoryStream nothing;
  // A count of 0 copies nothing and leaves the destination empty.
  EXPECT_EQ(nothing.WriteFromStream(source, 0), 0u);
  EXPECT_EQ(nothing.GetSize(), 0u);
}

TEST(StreamTest, WriteFromStreamReportsAShortCopy) {
  base::MemoryStream source("0123456789", 10);
  base::FrameStream readOnly;
  // A frame stream refuses writes, so the copy reports 0 bytes.
  EXPECT_EQ(readOnly.WriteFromStream(source, base::Stream::kWholeStream), 0u);
}

TEST(StreamTest, FileStreamsThroughTheHandle) {
  testing_support::TempFolder folder;
  const base::WString path = folder.Wide("data.bin");

  {
    // The writer's scope ends before the file is opened for reading.
    base::FileStream writer;
    ASSERT_EQ(writer.Open(path, 1, 0), QL_OK);
    EXPECT_EQ(writer.Write("hello world", 11), 11u);
  }

  base::FileStream reader;
  ASSERT_EQ(reader.Open(path, 0, 2), QL_OK);
  EXPECT_EQ(reader.GetSize(), 11u);
  EXPECT_EQ(reader.Seek(6, base::kSeekBegin), 6u);
  char buffer[16] = {};
  EXPECT_EQ(reader.Read(buffer, 16), 5u);
  EXPECT_EQ(std::string(buffer), "world");
  // The position now equals the size of 11, yet the file stream does not report the end.
  EXPECT_FALSE(reader.IsEnd());
  // Unlike the memory streams, which clamp, the file stream refuses a seek before the start and
  // its position stays at 11.
  EXPECT_EQ(reader.Seek(-100, base::kSeekCurrent), 11u);  // refused: stays put
  EXPECT_EQ(reader.Write("x", 1), 0u);                    // opened for reading only
}

struct OpenCase {
  const char* what;
  const char* name;
  int access;
  int creation;
  QLResultEnum expected;
};

TEST(StreamTest, OpeningFollowsTheAccessAndCreationCodes) {
  testing_support::TempFolder folder;
  folder.WriteFile("present", "x");
  folder.WriteFile("folder/inner", "x");
  // Creation code 2 opens an existing file and fails when the file is missing or is a folder. Code
  // 1 creates a new file and fails when one is already there. Code 7 is refused. A backslash in
  // the name works as a separator.
  const OpenCase cases[] = {
      {"missing file, open existing", "absent", 0, 2, QL_FAIL},
      {"present file, open existing", "present", 0, 2, QL_OK},
      {"create new over an existing file", "present", 1, 1, QL_FAIL},
      {"create new", "fresh", 1, 1, QL_OK},
      {"unknown creation code", "present", 0, 7, QL_FAIL},
      {"a folder is not a file", "folder", 0, 2, QL_FAIL},
      {"backslashes are separators", "folder\\inner", 0, 2, QL_OK},
  };
  for (const auto& c : cases) {
    base::FileStream stream;
    EXPECT_EQ(stream.Open(folder.Wide(c.name), c.access, c.creation), c.expected) << c.what;
  }
}

TEST(StreamTest, CreatorsOpenFreshStreams) {
  testing_support::TempFolder folder;
  folder.WriteFile("pack", "headerPAYLOADtrailer");
  auto* files = new base::FileStreamCreator(folder.Wide("pack"), 0, 2);
  // Frames bytes 6-12 of the file, which hold PAYLOAD.
  base::FrameStreamCreator frames(files, true, 6, 7);

  // Two rounds show that each Create gives a new stream, owned by the caller, starting at the
  // window's beginning.
  for (int i = 0; i < 2; ++i) {
    base::Stream* stream = nullptr;
    ASSERT_EQ(frames.Create(stream), QL_OK);
    std::unique_ptr<base::Stream> owned(stream);
    char buffer[16] = {};
    EXPECT_EQ(owned->Read(buffer, 16), 7u);
    EXPECT_EQ(std::string(buffer), "PAYLOAD");
  }

  base::FileStreamCreator missing(folder.Wide("absent"), 0, 2);
  base::Stream* none = nullptr;
  // A failed create leaves the out pointer null.
  EXPECT_EQ(missing.Create(none), QL_FAIL);
  EXPECT_EQ(none, nullptr);
  base::FrameStreamCreator sourceless(nullptr, false, 0, 1);
  // A frame creator without a source fails.
  EXPECT_EQ(sourceless.Create(none), QL_FAIL);
}

}  // namespace
