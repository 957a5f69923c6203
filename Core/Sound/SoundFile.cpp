#include "Core/Sound/SoundFile.h"

#include <array>
#include <memory>

#include "Core/Base/ReadWholeStream.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileManager.h"
#include "Core/Sound/OggPages.h"
#include "Platform/Audio/SampleFormat.h"

namespace w4 {
namespace {

const std::array<base::WString, 3> kExtensions{u"", u".ogg", u".wav"};
// The game's longest track is a few minutes of Ogg Vorbis; anything far
// beyond is not a sound of the game and must not be read whole into memory.
constexpr std::uint32_t kLargestSoundFile = 32u << 20;

bool IsOgg(const base::Bytes& bytes) {
  return bytes.size() >= 4 && bytes[0] == 'O' && bytes[1] == 'g' && bytes[2] == 'g' && bytes[3] == 'S';
}

}  // namespace

base::WString ReadSoundFile(const base::WString& name, base::Bytes& bytes) {
  bytes.clear();
  const std::unique_ptr<file::FileInfo> entry(
      file::FileManager::Instance()->Open(name, kExtensions.data(), static_cast<int>(kExtensions.size()), nullptr));
  if (!entry) return u"not found";
  const std::unique_ptr<base::Stream> stream(entry->OpenStream());
  if (!stream) return u"cannot be read whole";
  if (!base::ReadWholeStream(*stream, kLargestSoundFile, u"The sound file '" + name + u"'", bytes))
    return u"cannot be read whole";
  if (IsOgg(bytes)) {
    if (OggPagesWhole(bytes.data(), bytes.size())) return {};
    bytes.clear();
    return u"is cut short or damaged";
  }
  if (platform::IsPlayableSampleData(bytes.data(), bytes.size())) return {};
  bytes.clear();
  return u"is not a WAV or Ogg Vorbis sound";
}

}  // namespace w4
