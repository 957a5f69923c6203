#include "Game/Screens/EpisodeTitle.h"

#include "Game/Data/DifficultyMode.h"
#include "Game/Data/LocalStrings.h"
#include "Game/DecimalText.h"

base::WString EpisodeTitle(int episode, int mode) {
  const base::WString key = (mode == kHardcoreMode ? u"episodeHardcore" : u"episode") + DecimalText(episode);
  return LocalStrings::Instance()->getString(key);
}
