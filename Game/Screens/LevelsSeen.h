#pragma once

class KpMap;

// What the menus mark as new: a level the player can play and has neither
// seen open on the level select nor played to its end. The profile keeps, per episode and
// mode class, how many of its levels from the first on the player has seen;
// levels open in order, so a level opened later is new until the next visit.

// The levels of the episode the mode lets the player play, from the first;
// hardcore levels only once they are unlocked.
int OpenLevelCount(KpMap& map, int episode, int mode);
// The level select shows every open level: they are seen from now on.
void NoteOpenLevelsSeen(KpMap& map, int episode, int mode);
// A level played to its end is seen, however the player came to it.
void NoteLevelPlayed(KpMap& map, int episode, int level, int mode);
// An open level of the episode not seen yet, in the mode's class or among
// its hardcore levels.
bool EpisodeHasNewLevels(KpMap& map, int episode, int mode);
