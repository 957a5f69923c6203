#pragma once

#include "Core/Base/WString.h"

class KpSetupTable;
class KpUnlockTable;
class UpgradeList;

// What one of the files the game cannot start without names that another
// lacks, where no byte of either tells: each in words for the player, naming
// the file and the first name missing; empty when every name is found. A
// sheet whose last line has no line end was cut short, and says so.

// The episodes of the setup sheet from 0 without a gap, and the file of
// every level each promises, normal and hardcore.
base::WString EpisodesProblem(const KpSetupTable& setup);
// The unlock sheet's line of every level the setup sheet promises, and a row
// of the towers sheet, which must give some, for every tower or spell it
// opens.
base::WString UnlocksProblem(const KpSetupTable& setup, KpUnlockTable& unlocks);
// Texts that are text, holding every key of the table the program was built
// with and every key the sheets and the lessons name: the unlock cards, the
// upgrades, the episodes' titles and the lessons' pages.
base::WString TextsProblem(const KpSetupTable& setup, KpUnlockTable& unlocks, const UpgradeList& upgrades);

// What the game goes on without, told over the first main menu: the sound
// sheet cut short.
bool SoundSheetCutShort();
// The first sound the game plays over its sheets that the sound sheet read
// has no row for; empty when it has them all.
base::WString SoundWithoutRow();
