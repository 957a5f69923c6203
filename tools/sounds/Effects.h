#pragma once

#include <string>
#include <vector>

#include "tools/sounds/Synth/Synth.h"

namespace sounds {

// One sound file of kp/data/sound/ and the sheet rows that play it.
struct Effect {
  std::string file;
  float volume;
  int group;
  std::vector<std::string> tags;
  float seconds;
  std::vector<synth::Note> notes;
};

// Every effect of the game: the interface's, the spells', then the towers',
// the units' and the ammunition's.
std::vector<Effect> Effects();

}  // namespace sounds
