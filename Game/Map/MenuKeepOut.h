#pragma once

#include <vector>

#include "Game/Map/KpTowerMenuLayout.h"
#include "Game/World/KpPopupList.h"

class KpEnemy;
class KpMap;

// Where the tower menu's icons, marks and prices may not stand, in map
// units: over the HUD's counters, buttons and spell sockets, which are
// drawn under them, or between them in their rows; over the next wave's
// faces that show, whose press calls the wave; and past the edges of the
// design area, which every display shows and where alone the pointer
// reaches the map. Other towers and the plinths may lie under an open menu,
// which is drawn over them and answers its presses alone.
std::vector<MenuBox> MenuKeepOut(const KpMap& map);
// Where the popups may not stand: over the HUD, and past the edges of what
// the display shows or close to them.
std::vector<MenuBox> PopupKeepOut(const KpMap& map);
// Where the units' health bars may not stand, in screen units: over the HUD,
// whose counters would show a bar through them. A unit off the display keeps
// its bar with it.
std::vector<MenuBox> HealthBarKeepOut(const KpMap& map);

// How far a popup moves to show: the shortest way clear of the keep-out
// boxes.
PopupShift PopupPlacement(const KpPopup& popup, const std::vector<MenuBox>& keepOut);
// How far the unit's health bar moves on the screen, the shortest way clear
// of the keep-out boxes; none while it shows no bar.
MenuPoint HealthBarShift(const KpEnemy& unit, const std::vector<MenuBox>& keepOut);
