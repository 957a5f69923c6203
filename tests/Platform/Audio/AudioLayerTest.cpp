/*
 * Tests of the platform audio layer, run against a disk audio driver so that no sound card is
 * needed, with audio time moved on by AdvanceAudio rather than by the clock. Each fixture test
 * opens the layer at 44100 Hz writing into a temporary file and frees it afterwards. Sounds are
 * synthesized tones encoded as WAV or Ogg Vorbis, loaded as samples or read as streams through
 * MemoryFile's procedures. Syncs fire on the mixer's side but reach SyncLog only when
 * AudioRunSyncs is called, so each test follows the order: load, get a channel, set a sync, play,
 * advance, run syncs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Platform/Audio/AudioChannel.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioSample.h"
#include "Platform/Audio/AudioStream.h"
#include "tests/Support/AudioTime.h"
#include "tests/Support/TempFolder.h"
#include "tests/Support/TestsFolder.h"
#include "tools/sounds/Synth/Encode.h"
#include "tools/sounds/Synth/Synth.h"

namespace {

using platform::AudioChannel;
using platform::AudioChannelState;
using platform::AudioSyncType;
using testing_support::AdvanceAudio;

// Renders one sine entry at 440, held from 0 to the given length, at 22050 samples a second, which
// differs from the device's 44100.
synth::Pcm Tone(float seconds) {
  return synth::Render({{0.0f, seconds, 440, 440, 0.5f, synth::Wave::kSine, 0}}, seconds, 22050);
}

// A file in memory read through the stream procedures.
struct MemoryFile {
  std::string bytes;
  // Read cursor shared by the read and seek procedures.
  std::size_t position = 0;
  // Counts calls of the close procedure, so tests can check that the layer closes a file exactly
  // once, on success or failure.
  int closes = 0;
  // Counts read calls, which shows whether a stream pulls data while audio time advances.
  int reads = 0;

  // The four procedures, in the order the struct takes them: close, length, read and seek, each
  // finding this file through the user pointer.
  static platform::AudioFileProcs Procs() {
    return {[](void* user) { ++static_cast<MemoryFile*>(user)->closes; },
            [](void* user) -> std::uint64_t { return static_cast<MemoryFile*>(user)->bytes.size(); },
            [](void* buffer, std::uint32_t length, void* user) -> std::uint32_t {
              auto& file = *static_cast<MemoryFile*>(user);
              ++file.reads;
              // Clips the read to what is left: with 10 bytes and the cursor at 8, a request for
              // 4096 copies 2, and at the end it copies 0.
              const std::size_t count = std::min<std::size_t>(length, file.bytes.size() - file.position);
              std::copy_n(file.bytes.data() + file.position, count, static_cast<char*>(buffer));
              file.position += count;
              return static_cast<std::uint32_t>(count);
            },
            [](std::uint64_t offset, void* user) {
              auto& file = *static_cast<MemoryFile*>(user);
              // A seek past the end is refused; a seek exactly to the end is allowed and leaves
              // reads returning 0.
              if (offset > file.bytes.size()) return false;
              file.position = static_cast<std::size_t>(offset);
              return true;
            }};
  }
};

// What the syncs did, in the order they ran.
struct SyncLog {
  // One entry per sync call, in call order, pairing the channel with the stamped type.
  std::vector<std::pair<AudioChannel, AudioSyncType>> runs;
  // Record stamps this type rather than the sync's own, so a test sets it to match the sync it
  // registers.
  AudioSyncType type = AudioSyncType::kEnd;

  static void Record(platform::AudioSync, AudioChannel channel, void* user) {
    auto* log = static_cast<SyncLog*>(user);
    log->runs.emplace_back(channel, log->type);
  }
};

class AudioLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sends mixed output to out.raw in this test's temporary folder.
    testing_support::UseDiskAudio((folder_.Path() / "out.raw").string());
    std::string error;
    ASSERT_TRUE(platform::AudioInit(44100, &error)) << error;
  }
  // Freeing after each test lets the next SetUp open the layer afresh.
  void TearDown() override { platform::AudioFree(); }

  // maxChannels caps how many channels the sample hands out.
  static platform::AudioSample Load(const std::string& bytes, int maxChannels = 8) {
    return platform::AudioSampleLoad(bytes.data(), bytes.size(), maxChannels);
  }

  testing_support::TempFolder folder_;
};

TEST_F(AudioLayerTest, SamplesComeFromWavAndVorbisAndRefuseOtherBytes) {
  EXPECT_NE(Load(synth::EncodeWav(Tone(0.1f))), 0u);
  EXPECT_NE(Load(synth::EncodeVorbis(Tone(0.1f), 0.0f)), 0u);
  // A RIFF header with the WAVE tag but a nonsense body.
  EXPECT_EQ(Load("RIFF0000WAVEnot really a sound"), 0u);
  // Under the leak checker: a refused Ogg Vorbis load frees all it took, the
  // mixer's source too, which the mixer itself keeps when the file ends at
  // its first mark.
  EXPECT_EQ(Load("OggS"), 0u);
  // A valid Vorbis file cut to its first 100 bytes.
  EXPECT_EQ(Load(synth::EncodeVorbis(Tone(0.1f), 0.0f).substr(0, 100)), 0u);
  EXPECT_EQ(Load(std::string()), 0u);
}

std::string ReadFixture(const char* name) {
  // Binary mode keeps the bytes untranslated; a missing fixture reads as an empty string.
  std::ifstream in(testing_support::InTestsFolder("Platform/Audio/Fixtures") / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WithU32At(std::string bytes, std::size_t offset, std::uint32_t value) {
  // Writes little-endian: 0x12345678 becomes the bytes 78 56 34 12 from the offset on.
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// The mixer would allocate a chunk at the length it claims before reading it.
TEST_F(AudioLayerTest, AWavWhoseChunksClaimMoreThanItsBytesIsRefused) {
  const std::string hugeDataChunk = ReadFixture("huge-data-chunk.wav");
  // Checks the fixture is the expected file before its refusal means anything.
  ASSERT_EQ(hugeDataChunk.size(), 94u);
  EXPECT_EQ(Load(hugeDataChunk), 0u);
  const std::string wav = synth::EncodeWav(Tone(0.1f));
  constexpr std::size_t kFmtLength = 16;
  // Offset 16 is the fmt chunk's length field (RIFF tag 4, size 4, WAVE 4, fmt tag 4), here set to
  // claim the whole file.
  EXPECT_EQ(Load(WithU32At(wav, kFmtLength, static_cast<std::uint32_t>(wav.size()))), 0u);
  // The data chunk ends one byte short of its claimed length.
  EXPECT_EQ(Load(wav.substr(0, wav.size() - 1)), 0u);
  // A trailing chunk with an empty body is still accepted.
  EXPECT_NE(Load(wav + "LIST" + std::string(4, '\0')), 0u);
  // A container tag other than RIFF is refused.
  EXPECT_EQ(Load("FORM" + wav.substr(4)), 0u);
}

TEST_F(AudioLayerTest, ASampleGivesAtMostItsChannelsAndTakesThemWhenFreed) {
  const platform::AudioSample sample = Load(synth::EncodeWav(Tone(0.1f)), 2);
  const AudioChannel first = platform::AudioSampleGetChannel(sample);
  const AudioChannel second = platform::AudioSampleGetChannel(sample);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, first);
  // The cap of 2 is reached, so a third request gets 0.
  EXPECT_EQ(platform::AudioSampleGetChannel(sample), 0u);

  platform::AudioChannelPlay(first);
  platform::AudioSampleFree(sample);
  // Freeing a sample stops the channels it handed out.
  EXPECT_EQ(platform::AudioChannelIsActive(first), AudioChannelState::kStopped);
  // Stale handles do nothing.
  platform::AudioChannelPlay(first);
  platform::AudioChannelSetVolume(second, 0.5f);
  // The freed sample's handle is stale too.
  EXPECT_EQ(platform::AudioSampleGetChannel(sample), 0u);
}

TEST_F(AudioLayerTest, AChannelPlaysToItsEndAndItsEndSyncRunsOnlyWhenAsked) {
  const AudioChannel channel = platform::AudioSampleGetChannel(Load(synth::EncodeWav(Tone(0.1f))));
  SyncLog log;
  platform::AudioChannelSetSync(channel, AudioSyncType::kEnd, &SyncLog::Record, &log);
  platform::AudioChannelPlay(channel);
  EXPECT_EQ(platform::AudioChannelIsActive(channel), AudioChannelState::kPlaying);

  // 0.2 s outlasts the 0.1 s tone.
  ASSERT_TRUE(AdvanceAudio(0.2));
  EXPECT_EQ(platform::AudioChannelIsActive(channel), AudioChannelState::kStopped);
  // The end sync has fired but waits for AudioRunSyncs.
  EXPECT_TRUE(log.runs.empty());
  platform::AudioRunSyncs();
  EXPECT_EQ(log.runs.size(), 1u);
}

TEST_F(AudioLayerTest, AStopIsNotAnEndAndFreesASampleChannel) {
  // With a cap of 1, the request at the end gets a channel only if Stop gave this one back.
  const platform::AudioSample sample = Load(synth::EncodeWav(Tone(1.0f)), 1);
  const AudioChannel channel = platform::AudioSampleGetChannel(sample);
  SyncLog log;
  platform::AudioChannelSetSync(channel, AudioSyncType::kEnd, &SyncLog::Record, &log);
  platform::AudioChannelPlay(channel);
  platform::AudioChannelStop(channel);
  platform::AudioRunSyncs();
  EXPECT_TRUE(log.runs.empty());
  EXPECT_NE(platform::AudioSampleGetChannel(sample), 0u);
}

TEST_F(AudioLayerTest, AVolumeSlideMovesWithAudioTimeAndEndsWithItsSync) {
  const AudioChannel channel = platform::AudioSampleGetChannel(Load(synth::EncodeWav(Tone(2.0f))));
  SyncLog log;
  log.type = AudioSyncType::kSlideEnd;
  platform::AudioChannelSetSync(channel, AudioSyncType::kSlideEnd, &SyncLog::Record, &log);
  platform::AudioChannelPlay(channel);
  // Slides to 0 over 1000 ms, so after 0.5 s the volume is about half of 1.
  platform::AudioChannelSlideVolume(channel, 0.0f, 1000);

  ASSERT_TRUE(AdvanceAudio(0.5));
  EXPECT_NEAR(platform::AudioChannelGetVolume(channel), 0.5f, 0.03f);
  platform::AudioRunSyncs();
  EXPECT_TRUE(log.runs.empty());

  // 0.5 + 0.55 = 1.05 s, past the slide's end.
  ASSERT_TRUE(AdvanceAudio(0.55));
  EXPECT_EQ(platform::AudioChannelGetVolume(channel), 0.0f);
  platform::AudioRunSyncs();
  EXPECT_EQ(log.runs.size(), 1u);
}

TEST_F(AudioLayerTest, SettingTheVolumeEndsASlideWithoutItsSync) {
  const AudioChannel channel = platform::AudioSampleGetChannel(Load(synth::EncodeWav(Tone(2.0f))));
  SyncLog log;
  platform::AudioChannelSetSync(channel, AudioSyncType::kSlideEnd, &SyncLog::Record, &log);
  // The slide is set without playing; the SetVolume after it cancels it.
  platform::AudioChannelSlideVolume(channel, 0.0f, 100);
  platform::AudioChannelSetVolume(channel, 0.7f);
  ASSERT_TRUE(AdvanceAudio(0.2));
  platform::AudioRunSyncs();
  EXPECT_TRUE(log.runs.empty());
  EXPECT_EQ(platform::AudioChannelGetVolume(channel), 0.7f);
}

TEST_F(AudioLayerTest, AStreamReadsThroughItsProceduresAndReportsItsEnd) {
  MemoryFile file{synth::EncodeVorbis(Tone(0.3f), 0.0f)};
  const AudioChannel stream = platform::AudioStreamCreate(MemoryFile::Procs(), &file);
  ASSERT_NE(stream, 0u);
  SyncLog log;
  platform::AudioChannelSetSync(stream, AudioSyncType::kEnd, &SyncLog::Record, &log);
  platform::AudioChannelPlay(stream);
  EXPECT_EQ(platform::AudioChannelIsActive(stream), AudioChannelState::kPlaying);

  // The reads counted before advancing, so the check below proves reading happens while audio
  // plays.
  const int readsBefore = file.reads;
  ASSERT_TRUE(AdvanceAudio(0.5));
  EXPECT_GT(file.reads, readsBefore);
  EXPECT_EQ(platform::AudioChannelIsActive(stream), AudioChannelState::kStopped);
  platform::AudioRunSyncs();
  EXPECT_EQ(log.runs.size(), 1u);

  // It plays again from the start.
  platform::AudioChannelPlay(stream);
  EXPECT_EQ(platform::AudioChannelIsActive(stream), AudioChannelState::kPlaying);
  // Reaching the end does not close the file; only AudioStreamFree does.
  EXPECT_EQ(file.closes, 0);
  platform::AudioStreamFree(stream);
  EXPECT_EQ(file.closes, 1);
}

TEST_F(AudioLayerTest, AFileThatIsNoMusicIsClosedAndGivesNoStream) {
  // Plain text, and the bare Ogg magic with nothing after it.
  for (const char* bytes : {"this is not music, not even close", "OggS"}) {
    MemoryFile file{bytes};
    EXPECT_EQ(platform::AudioStreamCreate(MemoryFile::Procs(), &file), 0u) << bytes;
    // A failed create still closes the file once.
    EXPECT_EQ(file.closes, 1) << bytes;
  }
}

TEST_F(AudioLayerTest, PlayingAStreamStopsAnotherWithoutItsEnd) {
  MemoryFile first{synth::EncodeVorbis(Tone(1.0f), 0.0f)};
  // Same bytes, but its own cursor and counters.
  MemoryFile second{first.bytes};
  const AudioChannel one = platform::AudioStreamCreate(MemoryFile::Procs(), &first);
  const AudioChannel two = platform::AudioStreamCreate(MemoryFile::Procs(), &second);
  SyncLog log;
  platform::AudioChannelSetSync(one, AudioSyncType::kEnd, &SyncLog::Record, &log);
  platform::AudioChannelPlay(one);
  platform::AudioChannelPlay(two);
  // Only one stream plays at a time.
  EXPECT_EQ(platform::AudioChannelIsActive(one), AudioChannelState::kStopped);
  EXPECT_EQ(platform::AudioChannelIsActive(two), AudioChannelState::kPlaying);
  platform::AudioRunSyncs();
  EXPECT_TRUE(log.runs.empty());
  // The files go before the layer would free the streams.
  platform::AudioStreamFree(one);
  platform::AudioStreamFree(two);
}

TEST_F(AudioLayerTest, AFreedChannelDropsItsFiredSyncs) {
  MemoryFile file{synth::EncodeVorbis(Tone(0.1f), 0.0f)};
  const AudioChannel stream = platform::AudioStreamCreate(MemoryFile::Procs(), &file);
  SyncLog log;
  platform::AudioChannelSetSync(stream, AudioSyncType::kEnd, &SyncLog::Record, &log);
  platform::AudioChannelPlay(stream);
  // 0.3 s outlasts the 0.1 s tone, so the end sync is pending.
  ASSERT_TRUE(AdvanceAudio(0.3));
  platform::AudioStreamFree(stream);
  platform::AudioRunSyncs();
  EXPECT_TRUE(log.runs.empty());
}

TEST_F(AudioLayerTest, APauseHoldsEverythingAndWhatStartsMeanwhileStartsPaused) {
  const platform::AudioSample sample = Load(synth::EncodeWav(Tone(0.2f)));
  const AudioChannel playing = platform::AudioSampleGetChannel(sample);
  const AudioChannel later = platform::AudioSampleGetChannel(sample);
  platform::AudioChannelPlay(playing);
  platform::AudioPause();
  // Played while the layer is paused, so it waits paused.
  platform::AudioChannelPlay(later);
  EXPECT_EQ(platform::AudioChannelIsActive(playing), AudioChannelState::kPaused);
  EXPECT_EQ(platform::AudioChannelIsActive(later), AudioChannelState::kPaused);

  platform::AudioStart();
  EXPECT_EQ(platform::AudioChannelIsActive(later), AudioChannelState::kPlaying);
  // 0.3 s outlasts the 0.2 s tone.
  ASSERT_TRUE(AdvanceAudio(0.3));
  EXPECT_EQ(platform::AudioChannelIsActive(later), AudioChannelState::kStopped);
}

// The services free their sounds from an exit handler made before the
// audio layer is first used; exit() may come while a slide still runs on the
// mixer's thread.
TEST(AudioLayerDeathTest, ExitWhileASoundPlaysEndsCleanly) {
  // The threadsafe style runs the child as a fresh execution of the test binary rather than a
  // plain fork of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child opens its own disk driver writing to /dev/null; exit codes 2 and 3 tell a failed
  // open from a failed advance, and exit(0) runs the handler that frees the layer during the
  // slide.
  EXPECT_EXIT(
      {
        std::atexit([] { platform::AudioFree(); });
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        std::string error;
        if (!platform::AudioInit(44100, &error)) std::_Exit(2);
        const std::string wav = synth::EncodeWav(Tone(2.0f));
        const AudioChannel channel =
            platform::AudioSampleGetChannel(platform::AudioSampleLoad(wav.data(), wav.size(), 1));
        platform::AudioChannelPlay(channel);
        platform::AudioChannelSlideVolume(channel, 0.0f, 2000);
        if (!AdvanceAudio(0.1)) std::_Exit(3);
        platform::AudioHoldAt(std::numeric_limits<std::uint64_t>::max());
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(AudioLayerWithoutDeviceTest, EveryCallIsHarmless) {
  // A driver name that cannot open makes initialization fail.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  EXPECT_FALSE(platform::AudioInit(44100, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(platform::AudioIsOpen());

  const std::string wav = synth::EncodeWav(Tone(0.1f));
  // Without an open device nothing loads.
  EXPECT_EQ(platform::AudioSampleLoad(wav.data(), wav.size(), 1), 0u);
  MemoryFile file{synth::EncodeVorbis(Tone(0.1f), 0.0f)};
  EXPECT_EQ(platform::AudioStreamCreate(MemoryFile::Procs(), &file), 0u);
  // Even a refused stream closes its file.
  EXPECT_EQ(file.closes, 1);
  // Handle 0 names no channel; these calls must return without effect.
  platform::AudioChannelPlay(0);
  platform::AudioChannelSlideVolume(0, 0.0f, 10);
  // No sync is made, so its handle is 0.
  EXPECT_EQ(platform::AudioChannelSetSync(0, AudioSyncType::kEnd, &SyncLog::Record, nullptr), 0u);
  EXPECT_EQ(platform::AudioChannelIsActive(0), AudioChannelState::kStopped);
  platform::AudioPause();
  platform::AudioStart();
  platform::AudioRunSyncs();
  // Freeing after a failed open is allowed.
  platform::AudioFree();
}

}  // namespace
