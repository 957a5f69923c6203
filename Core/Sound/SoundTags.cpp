/*
 * Keeps a table of tagged sound entries read line by line from a sound sheet, and plays or
 * pre-decodes the first entry of a tag that names a file. Load empties the table first, turns each
 * parsed row into an entry and creates its sound under kSoundFolder. Play and Prepare both find
 * their entry through Playable. Play takes its volume from the player volumes object while one is
 * set, else from the entry.
 */
#include "Core/Sound/SoundTags.h"

#include <string>

#include "Core/Base/Log.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/Base/TextTokenizer.h"
#include "Core/File/TextFile.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/PlayerVolumes.h"
#include "Core/Sound/SoundSheetRow.h"
#include "Core/Sound/SoundSystem.h"

namespace w4 {

SoundTags::SoundTags() = default;

SoundTags::~SoundTags() = default;

// Each singleton is listed only when Existing returns it non-null; one that is not there is left
// out rather than created.
std::vector<base::SingletoneBase*> SoundTags::GetDependencies() {
  std::vector<base::SingletoneBase*> dependencies;
  if (SoundSystem* sound = SoundSystem::Existing()) dependencies.push_back(sound);
  if (resource::ResourceManager* resources = resource::ResourceManager::Existing()) dependencies.push_back(resources);
  if (base::MainLog* log = base::MainLog::Existing()) dependencies.push_back(log);
  return dependencies;
}

bool SoundTags::Load(const base::WString& path) {
  Clear();
  const std::string text = file::ReadTextFile(path, file::kMostSheetBytes);
  // An unreadable or empty sheet is logged but still reports success, with the table left empty by
  // the Clear above.
  if (text.empty()) {
    QL_LOG(u"Sound sheet '%s' is missing or empty\n").AddArg(path);
    return true;
  }
  TextTokenizer lines(text, '\n', true);
  std::string line;
  while (lines.NextToken(&line)) {
    std::optional<SoundSheetRow> row = ParseSoundSheetLine(line);
    // Lines that ParseSoundSheetLine rejects are skipped without a log.
    if (!row) continue;
    auto entry = std::make_unique<SoundTagEntry>();
    entry->tag = base::ToWide(row->tag, base::kEncodingUtf8);
    entry->file = base::ToWide(row->file, base::kEncodingUtf8);
    entry->group = row->group;
    entry->volume = row->volume;
    // A row without a file keeps a null sound; Playable passes over entries whose file is empty,
    // so Play and Prepare do not reach such a sound.
    if (!row->file.empty()) entry->sound = SoundSystem::Instance()->CreateSound(kSoundFolder + row->file);
    entries_.push_back(std::move(entry));
  }
  return true;
}

SoundTagEntry* SoundTags::Playable(const base::WString& tag) const {
  // A linear scan in sheet order: with a repeated tag the earliest entry that has a file wins, and
  // entries of that tag without a file are passed over.
  for (const std::unique_ptr<SoundTagEntry>& entry : entries_)
    if (entry->tag == tag && !entry->file.empty()) return entry.get();
  return nullptr;
}

bool SoundTags::Play(const base::WString& tag) {
  SoundTagEntry* entry = Playable(tag);
  if (!entry) return false;
  // The player's volume replaces the entry's own volume rather than scaling it.
  const float volume = playerVolumes_ ? playerVolumes_->GetSoundVolume() : entry->volume;
  entry->sound->SetVolume(volume, 0.0f);
  entry->sound->Play();
  return true;
}

bool SoundTags::Prepare(const base::WString& tag) {
  SoundTagEntry* entry = Playable(tag);
  if (!entry) return false;
  entry->sound->Prepare();
  return true;
}

void SoundTags::Clear() { entries_.clear(); }

}  // namespace w4
