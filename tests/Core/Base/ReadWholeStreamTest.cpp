/*
 * Tests ReadWholeStream, which reads a stream from its start into a byte buffer up to a size cap.
 * When it refuses, it logs a message naming the item. The fixture records the main log's lines
 * into log_ so each test can look for that message.
 */
#include "Core/Base/ReadWholeStream.h"

#include <gtest/gtest.h>

#include <string>

#include "Core/Base/FrameStream.h"
#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Base/SingletonRegistry.h"
#include "tests/Support/RecordingLogOutput.h"

namespace {

class ReadWholeStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorded lines land in log_. Clearing it after adding the output leaves only lines
    // logged by the test itself.
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
    log_.clear();
  }
  // Shuts the singletons down after each test; the output added in SetUp writes into this
  // fixture's log_.
  void TearDown() override { SingletonRegistry::Shutdown(); }

  bool Logged(const std::u16string& text) const {
    for (const auto& line : log_) {
      if (line.find(text) != std::u16string::npos) return true;
    }
    return false;
  }

  std::vector<base::WString> log_;
};

TEST_F(ReadWholeStreamTest, AStreamOfExactlyTheCapIsReadFromItsStart) {
  base::MemoryStream stream("abcdef", 6);
  // The position is set to 4, yet all six bytes come back. Reading starts at the stream's
  // beginning, and a size equal to the cap is accepted.
  stream.Seek(4, base::kSeekBegin);
  base::Bytes bytes;
  ASSERT_TRUE(base::ReadWholeStream(stream, 6, u"Sound 'a'", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdef");
  EXPECT_TRUE(log_.empty());

  base::MemoryStream empty;
  // An empty stream with a cap of zero succeeds with no bytes.
  EXPECT_TRUE(base::ReadWholeStream(empty, 0, u"Sound 'b'", bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST_F(ReadWholeStreamTest, AStreamLongerThanTheCapIsRefusedAndLogged) {
  base::MemoryStream stream("abcdef", 6);
  base::Bytes bytes{1, 2};
  // Six bytes against a cap of five is refused, and the bytes passed in are cleared even on
  // failure.
  EXPECT_FALSE(base::ReadWholeStream(stream, 5, u"Sound 'a'", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(Logged(u"Sound 'a' is too large: 6 bytes, at most 5"));
}

TEST_F(ReadWholeStreamTest, AStreamShorterThanItsSizeIsRefusedAndLogged) {
  base::MemoryStream source("abc", 3);
  // A window of 10 bytes from offset 1 over a three-byte source can deliver only two bytes, as
  // AFrameBeyondItsSourceReadsOnlyWhatExists shows. The read therefore falls short of the window.
  base::FrameStream window(&source, false, 1, 10);
  base::Bytes bytes;
  EXPECT_FALSE(base::ReadWholeStream(window, 100, u"Font 'f'", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(Logged(u"Font 'f' cannot be read whole"));
}

}  // namespace
