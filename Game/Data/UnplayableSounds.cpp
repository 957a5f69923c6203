/*
 * Collects the sound paths the game plays: each sound sheet entry's file joined to the sound
 * folder, then the music tracks, keeping one copy of each. PlaysWhole counts a path as playable
 * when ReadSoundFile returns an empty result.
 */
#include "Game/Data/UnplayableSounds.h"

#include <algorithm>
#include <memory>

#include "Core/Base/TextConversion.h"
#include "Core/Sound/SoundFile.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/MusicTracks.h"

std::vector<base::WString> PlayedSoundFiles() {
  std::vector<base::WString> paths;
  const auto add = [&paths](base::WString path) {
    // A linear search keeps the first position of a path, so sheet order wins over a track that
    // repeats it.
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
  };
  const base::WString folder = base::ToWide(w4::SoundTags::kSoundFolder, base::kEncodingUtf8);
  for (const std::unique_ptr<w4::SoundTagEntry>& entry : w4::SoundTags::Instance()->GetEntries())
    if (!entry->file.empty()) add(folder + entry->file);
  for (base::WString& track : MusicTracks()) add(std::move(track));
  return paths;
}

bool PlaysWhole(const base::WString& path) {
  base::Bytes bytes;
  return w4::ReadSoundFile(path, bytes).empty();
}
