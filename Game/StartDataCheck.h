#pragma once

#include <memory>

#include "Core/Base/WString.h"

namespace file {
class ImageContainer;
}

// What the game cannot start without: the pack mounted under its data's
// prefix, read whole where there is one, the files without which no level
// can be played or nothing said to the player (the texts, the episodes, the
// unlocks and the upgrades), each with what the others name of it, and the
// main menu's layout, the first screen the player acts on.
struct StartData {
  // Empty when both are there; otherwise what is wrong, in words for the
  // player.
  base::WString missing;
  // Read whole to be checked, and kept for the first main menu, so that it
  // is not decoded twice.
  std::unique_ptr<file::ImageContainer> mainMenuLayout;
};

StartData ReadStartData(const base::WString& dataPrefix);

// What the player reads when the main menu's layout, or a picture of it, is
// missing or damaged.
base::WString DamagedMainMenuText();
// What the player reads when a font of the game is missing or damaged.
base::WString DamagedFontText(const base::WString& font);
// What the player reads when a file the game cannot start without is
// missing or damaged.
base::WString DamagedFileText(const base::WString& path);
// What the player reads of any other fault of the game's files the start
// cannot go on with: "The game's " what, and how to mend it.
base::WString StartProblemText(const base::WString& what);
