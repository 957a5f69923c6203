/*
 * Looks up the episode's localized title, using the hardcore key only in hardcore mode.
 */
#include "Game/Screens/EpisodeTitle.h"

#include "Game/Data/DifficultyMode.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/TextKeys.h"

base::WString EpisodeTitle(int episode, int mode) {
  return LocalStrings::Instance()->getString(EpisodeTitleKey(episode, mode == kHardcoreMode));
}
