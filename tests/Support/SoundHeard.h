#pragma once

#include "Core/Base/WString.h"
#include "Core/Sound/Sound.h"
#include "Core/Sound/SoundTags.h"

namespace testing_support {

// Whether the sound of the tag plays now, as the player hears it; false for
// a tag the loaded sheet lacks.
inline bool Sounding(const base::WString& tag) {
  for (const auto& entry : w4::SoundTags::Instance()->GetEntries())
    if (entry->tag == tag && entry->sound) return entry->sound->IsPlaying();
  return false;
}

}  // namespace testing_support
