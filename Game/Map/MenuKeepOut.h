#pragma once

#include <vector>

#include "Game/Map/KpTowerMenuLayout.h"

class KpMap;

// Where the tower menu's prices may not stand, in map units: over the HUD's
// counters, buttons and spell sockets, which are drawn under the menu, and
// past the edges of the design area, which every display shows.
std::vector<MenuBox> MenuKeepOut(const KpMap& map);
