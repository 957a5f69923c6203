/*
 * Decides which levels count as new by comparing the profile's visited count for an episode and
 * mode with the count of levels open in it. OpenLevelCount derives the open count, the two Note
 * functions only ever raise the visited count, and EpisodeHasNewLevels compares the two.
 */
#include "Game/Screens/LevelsSeen.h"

#include <algorithm>

#include "Game/Data/DifficultyMode.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HardcoreUnlock.h"

namespace {

// Only a greater count is written: the profile is saved with each change.
void NoteSeen(PlayerProfile& profile, int episode, int mode, int count) {
  if (count > profile.getEpisodeVisited(episode, mode)) profile.setEpisodeVisited(episode, mode, count);
}

}  // namespace

int OpenLevelCount(KpMap& map, int episode, int mode) {
  if (!map.profile) return 0;
  const int count = mode == kHardcoreMode ? map.getHardcoreLevelCount(episode) : map.getLevelCount(episode);
  // A locked hardcore set counts no open levels, so it never shows as new.
  if (count <= 0 || (mode == kHardcoreMode && !HardcoreUnlocked(map, episode))) return 0;
  // Last open level 2 of 5 gives 3, -1 gives 0, and 9 clamps to 5.
  return std::clamp(map.profile->getLastOpenLevel(episode, mode) + 1, 0, count);
}

void NoteOpenLevelsSeen(KpMap& map, int episode, int mode) {
  if (map.profile) NoteSeen(*map.profile, episode, mode, OpenLevelCount(map, episode, mode));
}

void NoteLevelPlayed(KpMap& map, int episode, int level, int mode) {
  // Playing level index 4 raises the count to 5; a negative index writes nothing.
  if (map.profile && level >= 0) NoteSeen(*map.profile, episode, mode, level + 1);
}

bool EpisodeHasNewLevels(KpMap& map, int episode, int mode) {
  if (!map.profile) return false;
  PlayerProfile& profile = *map.profile;
  // Asked in hardcore, the class is the profile's own mode, so its levels and the hardcore ones
  // are both checked.
  const int classMode = mode == kHardcoreMode ? profile.getMode() : mode;
  return profile.getEpisodeVisited(episode, classMode) < OpenLevelCount(map, episode, classMode) ||
         profile.getEpisodeVisited(episode, kHardcoreMode) < OpenLevelCount(map, episode, kHardcoreMode);
}
