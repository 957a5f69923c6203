#pragma once

#include <vector>

#include "Game/Map/KpTowerMenuLayout.h"
#include "Game/World/KpPopupList.h"

class KpMap;
class KpTower;

// Where the tower menu's icons and prices may not stand, in map units: over
// the HUD's counters, buttons and spell sockets, which are drawn under
// them, or between them in their rows, and past the edges of the design
// area, which every display shows and where alone the pointer reaches the
// map.
std::vector<MenuBox> MenuKeepOut(const KpMap& map);
// Where the popups may not stand: over the HUD, and past the edges of what
// the display shows.
std::vector<MenuBox> PopupKeepOut(const KpMap& map);

// What a tower menu had better not cover: the towers beside its own. A
// popup comes and goes, so it never moves a menu; it shows over the menu.
std::vector<MenuBox> MenuNeighbours(const KpMap& map, const KpTower* own);

// How far a popup moves to show: the shortest way clear of the keep-out
// boxes.
PopupShift PopupPlacement(const KpPopup& popup, const std::vector<MenuBox>& keepOut);
