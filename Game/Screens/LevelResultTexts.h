#pragma once

#include "Core/Base/WString.h"

class HUDWindow;

// What both level ends write into the result window beside its settled
// lines.

// The level's name, "<episode name> <episode> - <level>", numbered from 1;
// hardcore levels take the episode's hardcore name.
base::WString LevelResultTitle(int episode, int level, int mode);
// The difficulty's name; hardcore, and any mode the game does not know, show
// the text of the empty key.
base::WString DifficultyName(int mode);
// The difficulty and the score lines at 0, which the window then counts up;
// the combo bonus is never shown.
void ShowResultLines(HUDWindow& window, int mode);
