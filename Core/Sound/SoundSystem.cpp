/*
 * Owns the audio device and the music: it opens the device, makes sounds through the resource
 * manager, and streams one music track at a time, alone or from a playlist. Changing track while
 * one plays fades it out first; a sync on the fade's end, or on the track's end with a playlist,
 * calls OnMusicSync, which frees the stream and starts nextTrack_. currentTrack_, nextTrack_,
 * fadeSync_, musicStream_ and musicFile_ describe the playing track and are kept in step by
 * SwitchMusic, StartTrack, CancelFade and FreeMusicStream.
 */
#include "Core/Sound/SoundSystem.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/Log.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/Stream.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/MusicFile.h"
#include "Core/Sound/ResourceSound.h"
#include "Core/Sound/SoundFile.h"
#include "Platform/Audio/AudioChannel.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioStream.h"

namespace {

// The rate Init opens the device at.
constexpr int kFrequency = 44100;

base::WString Wide(const std::string& name) { return base::ToWide(name, base::kEncodingUtf8); }

std::unique_ptr<base::Stream> OpenMusicFile(const std::string& name) {
  const std::unique_ptr<file::FileInfo> entry(file::FileManager::Instance()->Open(Wide(name), nullptr, 0, nullptr));
  return std::unique_ptr<base::Stream>(entry ? entry->OpenStream() : nullptr);
}

// Read for nothing without a device, which never plays it.
base::WString TrackProblem(const std::string& name) {
  if (!platform::AudioIsOpen()) return {};
  base::Bytes whole;
  return w4::ReadSoundFile(Wide(name), whole);
}

}  // namespace

SoundSystem::SoundSystem() = default;

SoundSystem* SoundSystem::CreateInstance() {
  auto* system = new SoundSystem;
  // The instance is returned even when Init fails; audioOpened_ then stays false and the
  // destructor skips AudioFree.
  base::IgnoreResult(system->Init(), "logged; the game plays without sound");
  return system;
}

SoundSystem::~SoundSystem() {
  FreeMusicStream();
  if (audioOpened_) platform::AudioFree();
}

std::vector<base::SingletoneBase*> SoundSystem::GetDependencies() {
  std::vector<base::SingletoneBase*> dependencies;
  // Sounds still held give their samples back to the resource manager.
  if (resource::ResourceManager* resources = resource::ResourceManager::Existing()) dependencies.push_back(resources);
  if (base::MainLog* log = base::MainLog::Existing()) dependencies.push_back(log);
  return dependencies;
}

QLResultEnum SoundSystem::Init() {
  std::string error;
  audioOpened_ = platform::AudioInit(kFrequency, &error);
  if (audioOpened_) return QL_OK;
  QL_LOG(u"No sound: the audio device cannot be opened (%s)\n").AddArg(Wide(error));
  return QL_FAIL;
}

std::unique_ptr<Sound> SoundSystem::CreateSound(const std::string& name) {
  // The sound reads its sample when first played.
  return std::make_unique<Sound>(resource::ResourceManager::Instance()->Get<resource::ResourceSound>(Wide(name)));
}

void SoundSystem::PlayMusic(const std::string& name) {
  playlist_.clear();
  SwitchMusic(name);
}

void SoundSystem::SetPlaylist(const std::vector<std::string>& playlist) {
  playlist_ = playlist;
  if (!playlist_.empty()) SwitchMusic(playlist_.front());
}

void SoundSystem::SwitchMusic(const std::string& name) {
  const bool active = platform::AudioChannelIsActive(musicStream_) != platform::AudioChannelState::kStopped;
  // A track whose stream could not be made is opened anew instead.
  if (name == currentTrack_ && (musicStream_ || name.empty())) {
    if (active) {
      // Going back to the track that fades out keeps it.
      if (fadeSync_) CancelFade();
    } else if (!name.empty()) {
      platform::AudioChannelPlay(musicStream_);
    }
    return;
  }
  if (musicStream_) {
    // Without a playing track, or when switching to nothing, the stream is freed at once with no
    // fade.
    if (active && !name.empty()) {
      // One fade at a time: a later switch only changes what follows it.
      if (!fadeSync_) {
        platform::AudioChannelSlideVolume(musicStream_, 0.0f, kFadeMilliseconds);
        fadeSync_ = platform::AudioChannelSetSync(musicStream_, platform::AudioSyncType::kSlideEnd, &OnMusicSync, this);
      }
      // The fade's end sync plays whatever nextTrack_ names by then.
      nextTrack_ = name;
      return;
    }
    FreeMusicStream();
  }
  if (name.empty()) {
    currentTrack_.clear();
    return;
  }
  StartTrack(name);
}

// The track is read whole first, and streamed from its file once it is
// known to be whole: a track cut short or damaged would otherwise play with
// a hole, or end early and start again and again.
void SoundSystem::StartTrack(const std::string& name) {
  if (const base::WString problem = TrackProblem(name); !problem.empty()) {
    QL_LOG(u"Music '%s' %s; the game plays without it\n").AddArg(Wide(name)).AddArg(problem);
    return;
  }
  std::unique_ptr<base::Stream> file = OpenMusicFile(name);
  if (!file) {
    QL_LOG(u"Music '%s' not found\n").AddArg(Wide(name));
    return;
  }
  musicFile_ = std::move(file);
  // The stream reads through musicFile_, which is why FreeMusicStream frees the stream before
  // resetting the file.
  musicStream_ = platform::AudioStreamCreate(MusicFileProcs(), musicFile_.get());
  if (musicStream_) {
    platform::AudioChannelSetVolume(musicStream_, musicVolume_);
    platform::AudioChannelPlay(musicStream_);
  } else {
    musicFile_.reset();
    if (platform::AudioIsOpen()) QL_LOG(u"Music '%s' is not an Ogg Vorbis or WAV file\n").AddArg(Wide(name));
  }
  // With a playlist, the track's end moves on to the one after it.
  if (!playlist_.empty()) {
    platform::AudioChannelSetSync(musicStream_, platform::AudioSyncType::kEnd, &OnMusicSync, this);
    nextTrack_ = FollowingTrack(name);
  }
  // Set even when no stream was made, so a later switch to the same name finds musicStream_ at 0
  // and tries again.
  currentTrack_ = name;
}

void SoundSystem::OnMusicSync(platform::AudioSync, platform::AudioChannel, void* user) {
  auto* system = static_cast<SoundSystem*>(user);
  // Switching to nothing first frees the current stream without a fade and clears currentTrack_,
  // so the next switch starts its track anew, even the same one, as in a one-track playlist.
  system->SwitchMusic({});
  system->SwitchMusic(system->GetNextTrack());
}

void SoundSystem::FreeMusicStream() {
  platform::AudioChannelStop(musicStream_);
  platform::AudioStreamFree(musicStream_);
  musicStream_ = 0;
  fadeSync_ = 0;
  musicFile_.reset();
}

void SoundSystem::CancelFade() {
  platform::AudioChannelRemoveSync(musicStream_, fadeSync_);
  fadeSync_ = 0;
  platform::AudioChannelSetVolume(musicStream_, musicVolume_);
  // The fade had set nextTrack_ to the requested track; the playlist's order is restored instead.
  nextTrack_ = playlist_.empty() ? std::string() : FollowingTrack(currentTrack_);
}

// Called only with a non-empty playlist, as front() needs. With {a, b}: a gives b, b wraps to a,
// and a name not in the list gives a.
std::string SoundSystem::FollowingTrack(const std::string& name) const {
  const auto found = std::find(playlist_.begin(), playlist_.end(), name);
  if (found == playlist_.end() || std::next(found) == playlist_.end()) return playlist_.front();
  return *std::next(found);
}

void SoundSystem::SetMusicVolume(float volume) {
  musicVolume_ = volume;
  // During a fade the new volume is only stored; CancelFade or the next StartTrack applies it.
  if (!fadeSync_) platform::AudioChannelSetVolume(musicStream_, volume);
}

void SoundSystem::Pause() { platform::AudioPause(); }

void SoundSystem::Resume() { platform::AudioStart(); }

void SoundSystem::RunPendingSyncs() { platform::AudioRunSyncs(); }
