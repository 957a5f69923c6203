/*
 * Reads the current profile's sound and music volumes from the attribute "v" of its "sound" and
 * "music" elements, at every call.
 */
#include "Game/Data/ProfileVolumes.h"

#include <algorithm>

#include "Core/File/Profiles.h"
#include "Game/Data/XmlAttributes.h"

namespace {

float VolumeOf(const char* element) {
  const tinyxml2::XMLElement* profile = file::Profiles::Instance()->GetCurrentProfile();
  const tinyxml2::XMLElement* setting = profile ? profile->FirstChildElement(element) : nullptr;
  // No profile, or no such element in it, gives full volume.
  if (!setting) return 1.0f;
  const float value = xml_attributes::ReadFloat(*setting, "v");
  // NaN fails the comparison and ends as silence too.
  if (!(value > 0.0f)) return 0.0f;
  // A value above 1, such as 1.5, plays at full volume 1.
  return std::min(value, 1.0f);
}

}  // namespace

float ProfileVolumes::GetSoundVolume() { return VolumeOf("sound"); }

float ProfileVolumes::GetMusicVolume() { return VolumeOf("music"); }
