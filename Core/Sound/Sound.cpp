#include "Core/Sound/Sound.h"

#include <algorithm>
#include <utility>

#include "Core/Base/IgnoreResult.h"
#include "Platform/Audio/AudioChannel.h"
#include "Platform/Audio/AudioSample.h"

namespace {

// Keeps the conversion to whole milliseconds defined for any length.
constexpr float kLongestSlideMs = 2.0e9f;

}  // namespace

Sound::Sound(resource::ResourceHandle<resource::ResourceSound> sample) : sample_(std::move(sample)) {}

// The channel goes before the share of the sample: the last share frees it.
Sound::~Sound() { platform::AudioChannelStop(channel_); }

// Tried once: a sample that failed is not read again at every play.
platform::AudioChannel Sound::Channel() {
  if (loadTried_ || !sample_) return channel_;
  loadTried_ = true;
  if (!sample_->IsLoaded()) base::IgnoreResult(sample_->Load(), "logged by the resource; the sound is silent");
  channel_ = platform::AudioSampleGetChannel(sample_->GetSample());
  return channel_;
}

void Sound::Play() { platform::AudioChannelPlay(Channel()); }

void Sound::Prepare() { Channel(); }

void Sound::SetVolume(float volume, float seconds) {
  if (seconds > 0.0f) {
    platform::AudioChannelSlideVolume(Channel(), volume,
                                      static_cast<int>(std::min(seconds * 1000.0f, kLongestSlideMs)));
  } else {
    platform::AudioChannelSetVolume(Channel(), volume);
  }
}

bool Sound::IsPlaying() const {
  return platform::AudioChannelIsActive(channel_) == platform::AudioChannelState::kPlaying;
}

float Sound::GetVolume() const { return platform::AudioChannelGetVolume(channel_); }
