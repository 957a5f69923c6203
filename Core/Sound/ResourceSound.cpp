#include "Core/Sound/ResourceSound.h"

#include "Core/Base/LogMessage.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundFile.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioSample.h"

namespace resource {
namespace {

// Playbacks of one sample at the same time.
constexpr int kMaxChannels = 65535;

}  // namespace

ResourceSound::~ResourceSound() = default;

QLResultEnum ResourceSound::Release() { return ResourceManager::Instance()->Release(this); }

// Without a device there is nothing to decode for; that was said once when
// the sound system started.
QLResultEnum ResourceSound::DoLoad() {
  if (!platform::AudioIsOpen()) return QL_FAIL;
  base::Bytes bytes;
  if (const base::WString problem = w4::ReadSoundFile(GetName(), bytes); !problem.empty()) {
    QL_LOG(u"Sound '%s' %s; the game plays without it\n").AddArg(GetName()).AddArg(problem);
    return QL_FAIL;
  }
  sample_ = platform::AudioSampleLoad(bytes.data(), bytes.size(), kMaxChannels);
  if (!sample_) {
    QL_LOG(u"Sound '%s' is not a WAV or Ogg Vorbis sound\n").AddArg(GetName());
    return QL_FAIL;
  }
  return QL_OK;
}

QLResultEnum ResourceSound::DoUnload() {
  platform::AudioSampleFree(sample_);
  sample_ = 0;
  return QL_OK;
}

}  // namespace resource
