/*
 * Builds the notices shown for the game's own files that could not be read. DamagedDataCheck
 * queues its checks as closures in a deque, and runUntil pops and runs them in order. The last
 * closure first queued appends one more closure per played sound file. Those therefore run after
 * the sound sheet check has set soundSheetCut_ and soundWithoutRow_. notices then combines what
 * the pieces recorded with the state of the feature switches, the catalogue, the lessons, the
 * dialog effects and the particle system.
 */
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
#include "Platform/Clock.h"

// The string under key is a format that receives the path as its one string argument.
base::WString DamagedDataNotice(const char16_t* key, const base::WString& path) {
  WideFormat notice(LocalStrings::Instance()->getString(key));
  notice.AddString(path).Finish();
  return notice.Text();
}

namespace {

// The first file, and how many more.
base::WString UnplayableSoundsNotice(const std::vector<base::WString>& paths) {
  // One file uses the singular string with just its path; more also pass the count of the others,
  // so three files give the first path and 2. The list must not be empty, as front is read.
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

DamagedDataCheck::DamagedDataCheck() {
  framework::GameApplication* application = framework::GameApplication::Instance();
  // The lessons' script and pictures, the largest piece.
  pieces_.push_back([] { KpTutorial::instance(); });
  // The application pointer is caught when the check is built; without one the dialog effects are
  // skipped.
  pieces_.push_back([application] {
    if (application) application->ReadDialogEffects();
  });
  pieces_.push_back([this] {
    // An empty sound sheet gets its own notice, so neither a cut nor a missing row is looked for.
    if (w4::SoundTags::Instance()->GetEntries().empty()) return;
    soundSheetCut_ = SoundSheetCutShort();
    // A missing row is looked for only in a sheet that was not cut short.
    if (!soundSheetCut_) soundWithoutRow_ = SoundWithoutRow();
  });
  // A sound file a piece, the sheet read by then.
  pieces_.push_back([this] {
    for (base::WString& path : PlayedSoundFiles())
      pieces_.push_back([this, path = std::move(path)] {
        if (!PlaysWhole(path)) unplayableSounds_.push_back(path);
      });
  });
}

bool DamagedDataCheck::runUntil(std::uint64_t until) {
  do {
    if (pieces_.empty()) return true;
    // The piece is taken out and popped before it runs, since a piece may push more pieces onto
    // the deque.
    const std::function<void()> piece = std::move(pieces_.front());
    pieces_.pop_front();
    piece();
  } while (platform::ReadCounter() < until);
  return pieces_.empty();
}

std::vector<base::WString> DamagedDataCheck::notices() const {
  std::vector<base::WString> notices;
  // Read as the switches are: once, for the whole run.
  if (!KpFeatureConfig(KpFeatureConfig::kPath).loaded())
    notices.push_back(DamagedDataNotice(u"data_unreadable_config", KpFeatureConfig::kPath));
  if (purchase::PurchaseSystem::Instance()->Products().empty())
    notices.push_back(DamagedDataNotice(u"data_unreadable_catalogue", Game::kCatalogue));
  // Of the three sound sheet notices at most one is given, and an unreadable sheet comes first.
  if (w4::SoundTags::Instance()->GetEntries().empty())
    notices.push_back(DamagedDataNotice(u"data_unreadable_sounds", kSoundSheetPath));
  else if (soundSheetCut_)
    notices.push_back(DamagedDataNotice(u"data_sound_sheet_cut", kSoundSheetPath));
  else if (!soundWithoutRow_.empty())
    notices.push_back(SoundWithoutRowNotice(soundWithoutRow_));
  if (!unplayableSounds_.empty()) notices.push_back(UnplayableSoundsNotice(unplayableSounds_));
  if (const base::WString& lessons = KpTutorial::instance()->unreadableFile(); !lessons.empty())
    notices.push_back(DamagedDataNotice(u"data_unreadable_lessons", lessons));
  const framework::GameApplication* application = framework::GameApplication::Instance();
  if (const base::WString dialogs = application ? application->GetUnreadableDialogEffects() : base::WString();
      !dialogs.empty())
    notices.push_back(DamagedDataNotice(u"data_unreadable_dialogs", dialogs));
  const render::ParticleSystem& particles = *render::ParticleSystem::Instance();
  // An unreadable effects file is named in preference to an unreadable atlas; only one effects
  // notice is given.
  const base::WString& effects =
      particles.GetUnreadableFile().empty() ? particles.GetUnreadableAtlas() : particles.GetUnreadableFile();
  if (!effects.empty()) notices.push_back(DamagedDataNotice(u"data_unreadable_effects", effects));
  return notices;
}
