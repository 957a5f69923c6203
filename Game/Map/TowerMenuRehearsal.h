#pragma once

class KpMap;

// Before a level's first frame, the tower menus its plinths will open are
// laid out and drawn once, where nobody sees them, and the sounds the menus
// play are decoded: what the first menu the player opens needs (the
// device's pipelines and memory, the pictures, the menus' own memory) is
// then made, and its frame costs no more than any later menu's.
void RehearseTowerMenus(KpMap& map);
