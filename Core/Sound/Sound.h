#pragma once

#include "Core/Base/NoCopy.h"
#include "Core/Resource/ResourceHandle.h"
#include "Core/Sound/ResourceSound.h"
#include "Platform/Audio/AudioTypes.h"

// One playback channel of a shared sample, decoded when the sound is first
// played or given a volume: the game names every sound as it starts and plays
// few of them soon. A sample that fails to load gives no channel, and every
// call then does nothing.
class Sound : base::NoCopy {
 public:
  explicit Sound(resource::ResourceHandle<resource::ResourceSound> sample);
  ~Sound();

  // From the start, also while it plays.
  void Play();
  // Decodes the sample now, so that its first play, which the player waits
  // for, does not.
  void Prepare();
  // Over that many seconds when above 0, else at once.
  void SetVolume(float volume, float seconds);
  bool IsPlaying() const;
  // 0 without a channel.
  float GetVolume() const;

  const resource::ResourceHandle<resource::ResourceSound>& GetSample() const { return sample_; }

 private:
  platform::AudioChannel Channel();

  resource::ResourceHandle<resource::ResourceSound> sample_;
  platform::AudioChannel channel_ = 0;
  bool loadTried_ = false;
};
