/*
 * Tests SoundSystem music and sound effects on the disk driver set up by SoundFixture, with audio
 * time moved only by Advance. Music tests cover the fade a switch starts, stopping with an empty
 * name, playlists, volume during a fade, and missing or damaged tracks. Sound tests cover sharing
 * samples through the resource cache, loading at the first play, pausing, volume slides, refused
 * files, and running with no audio device.
 */
#include "Core/Sound/SoundSystem.h"

#include <cstdlib>
#include <string>

#include "Core/Base/TextConversion.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/ResourceSound.h"
#include "tests/Core/Sound/SoundFixture.h"

namespace {

using sound_testing::SoundFixture;

// Two long tracks and two short ones.
class MusicTest : public SoundFixture {
 protected:
  // The 3-second tracks outlast a fade of about a second. The 0.3-second ones end inside a single
  // Advance of 0.45 or 0.5.
  void SetUp() override {
    SoundFixture::SetUp();
    WriteVorbis("a.ogg", 3.0f);
    WriteVorbis("b.ogg", 3.0f);
    WriteVorbis("c.ogg", 3.0f);
    WriteVorbis("s1.ogg", 0.3f);
    WriteVorbis("s2.ogg", 0.3f);
  }
};

// The fade is linear over one second. After 0.9 s the volume is about 1 − 0.9 = 0.1. By 1.05 s the
// next track has started at full volume.
TEST_F(MusicTest, ASwitchFadesTheTrackOutForASecondThenStartsTheNext) {
  System().SwitchMusic("a.ogg");
  ASSERT_TRUE(MusicPlays());
  System().SwitchMusic("b.ogg");
  EXPECT_TRUE(System().IsMusicFading());
  EXPECT_EQ(System().GetCurrentTrack(), "a.ogg");
  EXPECT_EQ(System().GetNextTrack(), "b.ogg");

  Advance(0.9);
  EXPECT_EQ(System().GetCurrentTrack(), "a.ogg");
  EXPECT_NEAR(MusicVolume(), 0.1f, 0.03f);

  Advance(0.15);
  EXPECT_EQ(System().GetCurrentTrack(), "b.ogg");
  EXPECT_FALSE(System().IsMusicFading());
  EXPECT_TRUE(MusicPlays());
  EXPECT_EQ(MusicVolume(), 1.0f);
}

// Switching to the track already playing keeps its stream and starts no fade. Switching to one
// that has ended starts it again.
TEST_F(MusicTest, TheTrackThatPlaysIsKeptAndAnEndedOneStartsAgain) {
  System().SwitchMusic("a.ogg");
  const platform::AudioChannel stream = System().GetMusicStream();
  System().SwitchMusic("a.ogg");
  EXPECT_EQ(System().GetMusicStream(), stream);
  EXPECT_FALSE(System().IsMusicFading());

  // Stops the music, so the next switch starts its track at once without a fade.
  System().PlayMusic("");
  System().SwitchMusic("s1.ogg");
  // s1 lasts 0.3 s, so it has ended by 0.5 s. With no playlist, the name stays current while
  // nothing plays.
  Advance(0.5);
  EXPECT_FALSE(MusicPlays());
  EXPECT_EQ(System().GetCurrentTrack(), "s1.ogg");
  System().SwitchMusic("s1.ogg");
  EXPECT_TRUE(MusicPlays());
}

// Each Advance of 0.45 s is longer than a 0.3-second track, so each one moves the playlist on by
// one track. The second wraps back to the start.
TEST_F(MusicTest, APlaylistMovesOnAtEachEndAndWrapsAround) {
  System().SetPlaylist({"s1.ogg", "s2.ogg"});
  EXPECT_EQ(System().GetCurrentTrack(), "s1.ogg");
  EXPECT_EQ(System().GetNextTrack(), "s2.ogg");
  Advance(0.45);
  EXPECT_EQ(System().GetCurrentTrack(), "s2.ogg");
  EXPECT_EQ(System().GetNextTrack(), "s1.ogg");
  Advance(0.45);
  EXPECT_EQ(System().GetCurrentTrack(), "s1.ogg");
  EXPECT_TRUE(MusicPlays());
}

TEST_F(MusicTest, APlaylistOfOneTrackRepeatsIt) {
  System().SetPlaylist({"s1.ogg"});
  const platform::AudioChannel first = System().GetMusicStream();
  Advance(0.45);
  EXPECT_EQ(System().GetCurrentTrack(), "s1.ogg");
  // Each repeat opens a new stream rather than rewinding the old one.
  EXPECT_NE(System().GetMusicStream(), first);
  EXPECT_TRUE(MusicPlays());
}

TEST_F(MusicTest, ATrackOutsideThePlaylistIsFollowedByItsFirstEntry) {
  System().SetPlaylist({"s1.ogg", "s2.ogg"});
  System().SwitchMusic("a.ogg");
  // The switch fades s1 out over about a second, so after 1.1 s "a" is playing. "a" is not in the
  // playlist, so the first entry follows it.
  Advance(1.1);
  EXPECT_EQ(System().GetCurrentTrack(), "a.ogg");
  EXPECT_EQ(System().GetNextTrack(), "s1.ogg");
}

TEST_F(MusicTest, StoppingTheMusicIsImmediateAlsoDuringAFade) {
  System().SwitchMusic("a.ogg");
  System().SwitchMusic("b.ogg");
  // The stop ends the fade and drops the pending "b" at once. A stream of 0 means no channel is
  // open, and nothing starts later either.
  System().PlayMusic("");
  EXPECT_EQ(System().GetCurrentTrack(), "");
  EXPECT_EQ(System().GetMusicStream(), 0u);
  EXPECT_FALSE(System().IsMusicFading());
  Advance(1.2);
  EXPECT_EQ(System().GetCurrentTrack(), "");
  EXPECT_EQ(System().GetMusicStream(), 0u);
}

// A missing name is logged once and leaves silence. When a fade leads to it, the old track still
// stops at the fade's end.
TEST_F(MusicTest, AMissingTrackLeavesSilence) {
  System().SwitchMusic("missing.ogg");
  EXPECT_EQ(System().GetCurrentTrack(), "");
  EXPECT_EQ(Logged(u"Music 'missing.ogg' not found"), 1);

  System().SwitchMusic("a.ogg");
  System().SwitchMusic("missing.ogg");
  Advance(1.1);
  EXPECT_EQ(System().GetCurrentTrack(), "");
  EXPECT_EQ(System().GetMusicStream(), 0u);
}

// Played as the decoder reads it, the first would end early and start again
// at every end, the second would play with a hole.
TEST_F(MusicTest, ATrackCutShortOrDamagedIsNotPlayedNorStartedAgain) {
  // Each name is played as a one-track playlist and stays silent even past its 3-second length.
  // The log line appearing exactly once shows it is never retried. A whole track still plays
  // afterwards, and the stop resets the music for the next name.
  WriteWholeCutAndDamagedVorbis(3.0f);
  for (const char* name : {"cut.ogg", "damaged.ogg"}) {
    System().SetPlaylist({name});
    EXPECT_EQ(System().GetMusicStream(), 0u) << name;
    EXPECT_EQ(System().GetCurrentTrack(), "") << name;
    Advance(3.5);
    EXPECT_EQ(System().GetMusicStream(), 0u) << name;
    EXPECT_EQ(Logged(u"Music '" + base::ToWide(name, base::kEncodingUtf8) + u"' is cut short or damaged"), 1);

    System().SwitchMusic("a.ogg");
    EXPECT_TRUE(MusicPlays()) << "the music plays on with a whole track";
    System().PlayMusic("");
  }
}

TEST_F(MusicTest, AVolumeSetDuringAFadeIsKeptForTheNextTrack) {
  System().SwitchMusic("a.ogg");
  System().SwitchMusic("b.ogg");
  // Halfway through the fade, at about 0.5 volume, the new volume does not interrupt it. It takes
  // effect when "b" starts.
  Advance(0.5);
  System().SetMusicVolume(0.25f);
  EXPECT_TRUE(System().IsMusicFading());
  EXPECT_NEAR(MusicVolume(), 0.5f, 0.03f);

  Advance(0.6);
  EXPECT_EQ(System().GetCurrentTrack(), "b.ogg");
  EXPECT_EQ(MusicVolume(), 0.25f);
}

// Switching back to the fading track cancels the fade, restores full volume and keeps the same
// stream.
TEST_F(MusicTest, SwitchingBackDuringAFadeKeepsTheTrack) {
  System().SwitchMusic("a.ogg");
  const platform::AudioChannel stream = System().GetMusicStream();
  System().SwitchMusic("b.ogg");
  Advance(0.5);
  System().SwitchMusic("a.ogg");
  EXPECT_FALSE(System().IsMusicFading());
  EXPECT_EQ(MusicVolume(), 1.0f);

  Advance(1.0);
  EXPECT_EQ(System().GetCurrentTrack(), "a.ogg");
  EXPECT_EQ(System().GetMusicStream(), stream);
}

TEST_F(MusicTest, ASecondSwitchDuringAFadeOnlyChangesTheTrackThatFollows) {
  System().SwitchMusic("a.ogg");
  System().SwitchMusic("b.ogg");
  Advance(0.5);
  // c only takes b's place as the next track. The fade keeps its timing and ends about 1.1 s after
  // it began. The stream is then steady.
  System().SwitchMusic("c.ogg");
  EXPECT_EQ(System().GetNextTrack(), "c.ogg");

  Advance(0.6);
  EXPECT_EQ(System().GetCurrentTrack(), "c.ogg");
  const platform::AudioChannel stream = System().GetMusicStream();
  Advance(0.1);
  EXPECT_EQ(System().GetMusicStream(), stream);
  EXPECT_TRUE(MusicPlays());
}

using SoundTest = SoundFixture;

// A name with no extension finds hit.wav. Both sounds hold one cached sample, which is read only
// by the first Play and leaves the cache when the last sound holding it is destroyed.
TEST_F(SoundTest, TwoSoundsShareOneSampleReadAtTheFirstPlayAndFreedAtTheLastRelease) {
  WriteWav("hit.wav", 0.2f);
  std::unique_ptr<Sound> first = System().CreateSound("hit");
  std::unique_ptr<Sound> second = System().CreateSound("hit");
  EXPECT_EQ(first->GetSample().Get(), second->GetSample().Get());
  EXPECT_FALSE(first->GetSample()->IsLoaded()) << "read before anything plays it";
  auto& cache = resource::ResourceManager::Instance()->GetMap<resource::ResourceSound>();
  EXPECT_EQ(cache.size(), 1u);

  first.reset();
  EXPECT_EQ(cache.size(), 1u);
  second->Play();
  EXPECT_TRUE(second->GetSample()->IsLoaded());
  EXPECT_TRUE(second->IsPlaying());
  second.reset();
  EXPECT_TRUE(cache.empty());
}

// Pause stops every playing sound and Resume restarts it. After 0.3 s the 0.2-second sample has
// ended.
TEST_F(SoundTest, ASoundPlaysFromTheStartUntilItsEndAndPausesWithEverything) {
  WriteWav("hit.wav", 0.2f);
  std::unique_ptr<Sound> sound = System().CreateSound("hit.wav");
  sound->Play();
  EXPECT_TRUE(sound->IsPlaying());
  System().Pause();
  EXPECT_FALSE(sound->IsPlaying());
  System().Resume();
  EXPECT_TRUE(sound->IsPlaying());
  Advance(0.3);
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundTest, AVolumeCanSlide) {
  WriteWav("hit.wav", 2.0f);
  std::unique_ptr<Sound> sound = System().CreateSound("hit");
  sound->Play();
  // Slides to 0.2 over 0.5 s. The volume reads 1.0 right after the call and 0.2 once 0.6 s have
  // passed.
  sound->SetVolume(0.2f, 0.5f);
  EXPECT_EQ(sound->GetVolume(), 1.0f);
  Advance(0.6);
  EXPECT_EQ(sound->GetVolume(), 0.2f);
}

TEST_F(SoundTest, RefusedAndMissingSamplesAreFailedLoadsAndSilent) {
  // A header with no usable body, and a file that does not exist. Neither loads, and volume and
  // Play calls on them start nothing.
  root_.WriteFile("bad.wav", "RIFF....WAVE but nothing else");
  for (const char* name : {"bad", "missing"}) {
    std::unique_ptr<Sound> sound = System().CreateSound(name);
    EXPECT_FALSE(sound->GetSample()->IsLoaded()) << name;
    sound->SetVolume(0.5f, 0.0f);
    sound->Play();
    EXPECT_FALSE(sound->IsPlaying()) << name;
  }
  EXPECT_EQ(Logged(u"Sound 'bad' is not a WAV or Ogg Vorbis sound"), 1);
  EXPECT_EQ(Logged(u"Sound 'missing' not found"), 1);
}

// A truncated or corrupted Vorbis file is refused when loaded, so it never plays and stays
// unloaded. Each is logged once, while the whole file plays.
TEST_F(SoundTest, ASampleCutShortOrDamagedIsNotPlayedAtAll) {
  WriteWholeCutAndDamagedVorbis(1.0f);
  for (const char* name : {"cut", "damaged"}) {
    std::unique_ptr<Sound> sound = System().CreateSound(name);
    sound->Play();
    EXPECT_FALSE(sound->IsPlaying()) << name;
    EXPECT_FALSE(sound->GetSample()->IsLoaded()) << name;
    EXPECT_EQ(Logged(u"Sound '" + base::ToWide(name, base::kEncodingUtf8) + u"' is cut short or damaged"), 1);
  }
  std::unique_ptr<Sound> whole = System().CreateSound("whole");
  whole->Play();
  EXPECT_TRUE(whole->IsPlaying());
}

TEST_F(SoundTest, WithoutADeviceTheGameRunsSilentlyAndSaysSoOnce) {
  // Set before this test's first System() call, so the audio opened from here on sees a driver
  // that does not exist.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  WriteWav("hit.wav", 0.2f);
  WriteVorbis("a.ogg", 0.3f);
  std::unique_ptr<Sound> sound = System().CreateSound("hit");
  sound->Play();
  EXPECT_FALSE(sound->IsPlaying());
  System().SetPlaylist({"a.ogg"});
  System().SwitchMusic("hit.wav");
  System().RunPendingSyncs();
  System().Pause();
  System().Resume();
  // Every call runs without a device. The absence is logged once, and no per-sound or per-track
  // message appears.
  EXPECT_EQ(Logged(u"No sound"), 1);
  EXPECT_EQ(Logged(u"Sound '") + Logged(u"Music '"), 0);
}

}  // namespace
