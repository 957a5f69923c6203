#pragma once

class KpMap;

// Before a level's first frame, the sounds the menus play are decoded, and
// before the first level of the game, the tower menus its plinths will open
// are laid out and drawn once, where nobody sees them: what the first menu
// the player opens needs (the device's pipelines and memory, the pictures,
// the menus' own memory) is then made, and its frame costs no more than any
// later menu's. A later level's first menu finds the pipelines made and
// costs its frame about as much drawn ahead or not; drawn again at each
// load, the menus raised a first evening's peak by several MiB in the
// levels that bring new towers.
void RehearseTowerMenus(KpMap& map);
