#pragma once

#include <cstdint>

#include "Core/Base/WString.h"

namespace tinyxml2 {
class XMLElement;
}
class KpMap;

// One command of a tutorial step: what the script asks of the game when the
// step starts or ends, with its value.
struct TutorialCommand {
  // A missing "param" is an empty name and a missing "value" 0.
  explicit TutorialCommand(const tinyxml2::XMLElement& cmd);

  base::WString getParam() const { return param; }
  // A name the game does not know does nothing: scripts may be newer than
  // the game that reads them.
  void run(KpMap& map) const;

  base::WString param;
  std::int32_t value = 0;
};
