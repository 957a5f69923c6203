#include "Game/Screens/DamagedDataNotices.h"

#include "Core/Base/Format.h"
#include "Core/Purchase/PurchaseSystem.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Sound/SoundTags.h"
#include "Framework/GameApplication.h"
#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/UnplayableSounds.h"
#include "Game/DataCrossReferences.h"
#include "Game/Game.h"
#include "Game/Map/KpTutorial.h"

base::WString DamagedDataNotice(const char16_t* key, const base::WString& path) {
  WideFormat notice(LocalStrings::Instance()->getString(key));
  notice.AddString(path).Finish();
  return notice.Text();
}

namespace {

// The first file, and how many more.
base::WString UnplayableSoundsNotice(const std::vector<base::WString>& paths) {
  const bool one = paths.size() == 1;
  WideFormat notice(
      LocalStrings::Instance()->getString(one ? u"data_unreadable_sound_file" : u"data_unreadable_sound_files"));
  notice.AddString(paths.front());
  if (!one) notice.AddInt(static_cast<int>(paths.size() - 1));
  notice.Finish();
  return notice.Text();
}

base::WString SoundWithoutRowNotice(const base::WString& sound) {
  WideFormat notice(LocalStrings::Instance()->getString(u"data_sound_sheet_lacks"));
  notice.AddString(kSoundSheetPath).AddString(sound).Finish();
  return notice.Text();
}

}  // namespace

std::vector<base::WString> DamagedDataNotices() {
  std::vector<base::WString> notices;
  // Read as the switches are: once, for the whole run.
  if (!KpFeatureConfig(KpFeatureConfig::kPath).loaded())
    notices.push_back(DamagedDataNotice(u"data_unreadable_config", KpFeatureConfig::kPath));
  if (purchase::PurchaseSystem::Instance()->Products().empty())
    notices.push_back(DamagedDataNotice(u"data_unreadable_catalogue", Game::kCatalogue));
  if (w4::SoundTags::Instance()->GetEntries().empty())
    notices.push_back(DamagedDataNotice(u"data_unreadable_sounds", kSoundSheetPath));
  else if (SoundSheetCutShort())
    notices.push_back(DamagedDataNotice(u"data_sound_sheet_cut", kSoundSheetPath));
  else if (const base::WString sound = SoundWithoutRow(); !sound.empty())
    notices.push_back(SoundWithoutRowNotice(sound));
  if (const std::vector<base::WString> sounds = UnplayableSounds(); !sounds.empty())
    notices.push_back(UnplayableSoundsNotice(sounds));
  if (const base::WString& lessons = KpTutorial::instance()->unreadableFile(); !lessons.empty())
    notices.push_back(DamagedDataNotice(u"data_unreadable_lessons", lessons));
  const framework::GameApplication* application = framework::GameApplication::Instance();
  if (const base::WString dialogs = application ? application->GetUnreadableDialogEffects() : base::WString();
      !dialogs.empty())
    notices.push_back(DamagedDataNotice(u"data_unreadable_dialogs", dialogs));
  const render::ParticleSystem& particles = *render::ParticleSystem::Instance();
  const base::WString& effects =
      particles.GetUnreadableFile().empty() ? particles.GetUnreadableAtlas() : particles.GetUnreadableFile();
  if (!effects.empty()) notices.push_back(DamagedDataNotice(u"data_unreadable_effects", effects));
  return notices;
}
