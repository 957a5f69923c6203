/*
 * Tests the sound sheet and the SoundTags service built on it. The parser is checked line by line.
 * Loading a sheet gives ordered entries with their sounds, and playing a tag uses either the
 * player's volume or the row's own. Reading can be put off until first use, and music tracks fade
 * and loop. The tests also check where the service sits in the singleton order and the loudness
 * actually written to the output file. The last test loads the game's own sheet and plays every
 * row and track in it.
 */
#include "Core/Sound/SoundTags.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "Core/Base/TextConversion.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/PlayMusicTrack.h"
#include "Core/Sound/PlayerVolumes.h"
#include "Core/Sound/SoundSheetRow.h"
#include "tests/Core/Sound/SoundFixture.h"
#include "tests/Support/CaseNames.h"

namespace {

using sound_testing::SoundFixture;
using w4::SoundTags;

// kept is false for lines that yield no row. The other fields are then unused.
struct RowCase {
  const char* name;
  const char* line;
  bool kept;
  const char* tag;
  const char* file;
  float volume;
  int group;
};

class SoundSheetRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(SoundSheetRowTest, ReadsALine) {
  const RowCase& expected = GetParam();
  const std::optional<w4::SoundSheetRow> row = w4::ParseSoundSheetLine(expected.line);
  ASSERT_EQ(row.has_value(), expected.kept);
  // Skipped lines have no fields left to check.
  if (!row) return;
  EXPECT_EQ(row->tag, expected.tag);
  EXPECT_EQ(row->file, expected.file);
  EXPECT_EQ(row->volume, expected.volume);
  EXPECT_EQ(row->group, expected.group);
}

// The cases show the parsing rules. Blanks are trimmed from the tag, and removed even inside the
// file name ("build tower.ogg" becomes "buildtower.ogg"). A trailing carriage return or tab is
// dropped. A missing volume is 1.0 and a missing group is 0. Text that is not a number reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, SoundSheetRowTest,
    ::testing::Values(RowCase{"EveryFieldSpaced", "buildTower ; build tower.ogg ; 0.8 ; 2 ; 0", true, "buildTower",
                              "buildtower.ogg", 0.8f, 2},
                      RowCase{"Comment", "#tag;file.ogg;1;0;0", false, "", "", 0, 0},
                      RowCase{"CommentAfterBlank", " # tag;file.ogg", false, "", "", 0, 0},
                      RowCase{"Empty", "", false, "", "", 0, 0},
                      RowCase{"CarriageReturnAlone", "\r", false, "", "", 0, 0},
                      RowCase{"TagAndFile", "hit;hit.wav\r", true, "hit", "hit.wav", 1.0f, 0},
                      RowCase{"EveryField", "hit;hit.wav;0.5;3;1\r", true, "hit", "hit.wav", 0.5f, 3},
                      RowCase{"TagAlone", "hit", true, "hit", "", 1.0f, 0},
                      RowCase{"NumbersThatAreNot", "hit;;loud;many", true, "hit", "", 0.0f, 0},
                      RowCase{"Tabs", "\thit\t;\thit.ogg\t;0.25", true, "hit", "hit.ogg", 0.25f, 0}),
    testing_support::RowName());

// The current player's volumes as a test sets them.
class FixedVolumes : public w4::PlayerVolumes {
 public:
  // Returns whatever the test last stored, so a change shows up at the next call.
  float GetSoundVolume() override { return sound; }
  float GetMusicVolume() override { return music; }
  float sound = 1.0f;
  float music = 1.0f;
};

class SoundTagsTest : public SoundFixture {
 protected:
  static SoundTags& Tags() { return *SoundTags::Instance(); }
  // The sheet path is relative to the fixture's data root, and sound files are looked up under
  // kp/data/sound.
  void WriteSheet(const std::string& text) const { root_.WriteFile("kp/sounds_sheet.csv", text); }
};

TEST_F(SoundTagsTest, TheSheetGivesTagsInOrderWithTheirSounds) {
  WriteWav("kp/data/sound/hit.wav", 0.2f);
  WriteVorbis("kp/data/sound/buildtower.ogg", 0.2f);
  // A UTF-8 byte-order mark, a comment and a blank line are skipped. That leaves four rows:
  // buildTower, hit with an empty file, hit with "hit", and silent with no file.
  WriteSheet(
      "\xEF\xBB\xBF"
      "buildTower ; build tower.ogg ; 0.8 ; 2 ; 0\r\n#tag;file.ogg;1;0;0\r\n\r\nhit;;1;0;0\r\nhit;hit\r\nsilent\r\n");
  EXPECT_TRUE(Tags().Load(u"kp/sounds_sheet.csv"));
  const auto& entries = Tags().GetEntries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0]->tag, u"buildTower");
  EXPECT_EQ(entries[0]->file, u"buildtower.ogg");
  EXPECT_EQ(entries[0]->volume, 0.8f);
  EXPECT_EQ(entries[0]->group, 2);
  ASSERT_NE(entries[0]->sound, nullptr);
  // A row with an empty file name still gives an entry, but without a sound. The "hit" file name
  // finds hit.wav.
  EXPECT_EQ(entries[1]->sound, nullptr);
  ASSERT_NE(entries[2]->sound, nullptr);

  // Of the two "hit" rows, the one with a sound, entries[2], plays.
  EXPECT_TRUE(Tags().Play(u"hit"));
  EXPECT_TRUE(entries[2]->sound->IsPlaying());
  EXPECT_TRUE(Tags().Play(u"buildTower"));
  EXPECT_TRUE(entries[0]->sound->IsPlaying());
  // A tag with no sound and an unknown tag both report false.
  EXPECT_FALSE(Tags().Play(u"silent"));
  EXPECT_FALSE(Tags().Play(u"unknown"));
}

// Named at the start, the sheet is read when a tag is first played or the
// entries first asked for, and then only: a sheet changed afterwards is not
// read again.
TEST_F(SoundTagsTest, ASheetNamedAheadIsReadAtItsFirstUse) {
  WriteWav("kp/data/sound/hit.wav", 0.2f);
  // Each pass names the sheet again and then rewrites it. The later row shows the sheet is read at
  // first use, not when named. The final rewrite shows it is not read a second time.
  for (const bool playFirst : {true, false}) {
    SCOPED_TRACE(playFirst ? "played first" : "asked first");
    WriteSheet("hit;hit.wav\n");
    Tags().LoadWhenFirstAsked(u"kp/sounds_sheet.csv");
    WriteSheet("hit;hit.wav\nlater;hit.wav\n");
    if (playFirst) {
      EXPECT_TRUE(Tags().Play(u"hit"));
    }
    ASSERT_EQ(Tags().GetEntries().size(), 2u) << "read at its first use, not when named";
    WriteSheet("hit;hit.wav\n");
    EXPECT_TRUE(Tags().Play(u"later"));
    EXPECT_EQ(Tags().GetEntries().size(), 2u) << "read once";
  }
}

// Loading a missing sheet returns true but clears the entries of the earlier sheet and logs once.
// The "hit" tag no longer plays.
TEST_F(SoundTagsTest, AMissingSheetGivesAnEmptyTable) {
  WriteSheet("hit;hit.wav\n");
  Tags().Load(u"kp/sounds_sheet.csv");
  EXPECT_TRUE(Tags().Load(u"kp/missing.csv"));
  EXPECT_TRUE(Tags().GetEntries().empty());
  EXPECT_FALSE(Tags().Play(u"hit"));
  EXPECT_EQ(Logged(u"Sound sheet 'kp/missing.csv' is missing or empty"), 1);
}

// With no player volumes set, the row's 0.5 is used. Once set, the player's sound volume replaces
// it rather than scaling it, giving 0.25 and not 0.125. It is read again at each Play.
TEST_F(SoundTagsTest, ATagPlaysAtThePlayersVolumeOfTheMomentElseAtItsOwn) {
  WriteWav("kp/data/sound/hit.wav", 0.2f);
  WriteSheet("hit;hit.wav;0.5\n");
  Tags().Load(u"kp/sounds_sheet.csv");
  const Sound& sound = *Tags().GetEntries()[0]->sound;
  Tags().Play(u"hit");
  EXPECT_EQ(sound.GetVolume(), 0.5f);

  FixedVolumes volumes;
  Tags().SetPlayerVolumes(&volumes);
  volumes.sound = 0.25f;
  Tags().Play(u"hit");
  EXPECT_EQ(sound.GetVolume(), 0.25f);
  volumes.sound = 0.75f;
  Tags().Play(u"hit");
  EXPECT_EQ(sound.GetVolume(), 0.75f);
  // Cleared before volumes goes out of scope, so the service keeps no pointer to a dead object.
  Tags().SetPlayerVolumes(nullptr);
}

// A track plays at the player's music volume of 0.5. Repeating it keeps the stream. A new track
// fades the old one out, then loops: after 0.4 s, longer than its 0.3 s, it is on a new stream.
TEST_F(SoundTagsTest, AMusicTrackLoopsAfterTheOldOneFadedOut) {
  WriteVorbis("kp/data/music/a.ogg", 3.0f);
  WriteVorbis("kp/data/music/b.ogg", 0.3f);
  FixedVolumes volumes;
  volumes.music = 0.5f;
  Tags().SetPlayerVolumes(&volumes);

  w4::PlayMusicTrack(u"kp/data/music/a.ogg");
  const platform::AudioChannel stream = System().GetMusicStream();
  EXPECT_EQ(System().GetMusicVolume(), 0.5f);
  w4::PlayMusicTrack(u"kp/data/music/a.ogg");
  EXPECT_EQ(System().GetMusicStream(), stream);
  EXPECT_FALSE(System().IsMusicFading());

  w4::PlayMusicTrack(u"kp/data/music/b.ogg");
  EXPECT_TRUE(System().IsMusicFading());
  Advance(1.05);
  EXPECT_EQ(System().GetCurrentTrack(), "kp/data/music/b.ogg");
  const platform::AudioChannel first = System().GetMusicStream();
  Advance(0.4);
  EXPECT_EQ(System().GetCurrentTrack(), "kp/data/music/b.ogg");
  EXPECT_NE(System().GetMusicStream(), first);
  EXPECT_TRUE(MusicPlays());
  Tags().SetPlayerVolumes(nullptr);
}

// Each service is first touched so all three are registered. After Order, the tags must come
// earlier in the instance list than both the sound system and the resource manager.
TEST_F(SoundTagsTest, TheTagsGoBeforeTheSoundSystemAndTheResourceManager) {
  System();
  resource::ResourceManager::Instance();
  Tags();
  SingletonRegistry::Get().Order();
  const auto& order = SingletonRegistry::Get().Instances();
  const auto at = [&order](const base::SingletoneBase* service) {
    return std::find(order.begin(), order.end(), service) - order.begin();
  };
  EXPECT_LT(at(SoundTags::Existing()), at(SoundSystem::Existing()));
  EXPECT_LT(at(SoundTags::Existing()), at(resource::ResourceManager::Existing()));
}

// The amplitude of the loudest sample of the mixed output, 16-bit stereo.
int Peak(const std::string& path) {
  // Reads raw little-endian 16-bit samples. Both stereo channels are scanned alike, and an odd
  // trailing byte is ignored by the i + 1 bound. For example, bytes 0x00 0x80 give −32768, whose
  // absolute value is 32768.
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int peak = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto sample =
        static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return peak;
}

class TagOutputTest : public SoundFixture, public ::testing::WithParamInterface<float> {};

// The square tone's every sample has the same size, so the peak should be amplitude × volume ×
// 32767. At 0.25 that is about 4096, with a tolerance of 1% of full scale, about 328.
TEST_P(TagOutputTest, ThePlayedTagIsHeardAtItsVolume) {
  constexpr float kAmplitude = 0.5f;
  WriteWav("kp/data/sound/tone.wav", 0.1f, kAmplitude);
  root_.WriteFile("kp/sounds_sheet.csv", "tone;tone.wav;" + std::to_string(GetParam()) + "\n");
  SoundTags::Instance()->Load(u"kp/sounds_sheet.csv");
  ASSERT_TRUE(SoundTags::Instance()->Play(u"tone"));
  // 0.2 s covers the whole 0.1-second tone.
  Advance(0.2);
  // The output file is complete once the device is closed.
  SingletonRegistry::Shutdown();

  const int peak = Peak(OutputPath());
  EXPECT_GT(peak, 0);
  EXPECT_NEAR(peak, kAmplitude * GetParam() * 32767.0f, 0.01f * 32767.0f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, TagOutputTest, ::testing::Values(1.0f, 0.5f, 0.25f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           // Gives the names Percent100, Percent50 and Percent25.
                           return "Percent" + std::to_string(static_cast<int>(info.param * 100.0f));
                         });

using GameSoundsTest = sound_testing::SoundFixture;

// Every row of the game's sheet names its own tag and a sound that loads and
// plays; the interface's tags are among them.
TEST_F(GameSoundsTest, TheGamesSheetNamesSoundsThatLoadAndTheMusicPlays) {
  // Runs in the game's real data. The counts of 85 rows and 36 distinct files are tied to that
  // sheet.
  std::filesystem::current_path(LF_GAME_DATA_ROOT);
  SoundTags::Instance()->Load(u"kp/sounds_sheet.csv");
  const auto& entries = SoundTags::Instance()->GetEntries();
  EXPECT_EQ(entries.size(), 85u);
  std::set<std::u16string> tags;
  std::set<std::u16string> files;
  for (const auto& entry : entries) {
    const std::string tag = base::ToNarrow(entry->tag, base::kEncodingUtf8);
    // A false second value from insert means the tag was already seen.
    EXPECT_TRUE(tags.insert(entry->tag).second) << tag << " has a second row that can never play";
    files.insert(entry->file);
    ASSERT_NE(entry->sound, nullptr) << tag;
    EXPECT_TRUE(SoundTags::Instance()->Play(entry->tag)) << tag;
    EXPECT_TRUE(entry->sound->GetSample()->IsLoaded()) << tag;
    EXPECT_TRUE(entry->sound->IsPlaying()) << tag;
  }
  EXPECT_EQ(files.size(), 36u);
  // Tags the interface plays, which must all be present and play.
  for (const char16_t* tag : {u"simple", u"buildTower", u"sellTower", u"upgradeTower", u"buySpot", u"context_in",
                              u"context_out", u"winSound", u"loseSound", u"teleportEnemy", u"refused"}) {
    EXPECT_TRUE(SoundTags::Instance()->Play(tag)) << base::ToNarrow(tag, base::kEncodingUtf8);
  }
  for (const char* track : {"main_menu", "ingame1", "ingame2", "ingame3", "ingame4", "ingame5", "ingame6", "ingame7"}) {
    // Each track is played directly, and must be playing right after the call.
    System().PlayMusic(std::string("kp/data/music/") + track + ".ogg");
    EXPECT_TRUE(MusicPlays()) << track;
  }
}

}  // namespace
