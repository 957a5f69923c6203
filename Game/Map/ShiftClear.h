#pragma once

#include <vector>

#include "Game/Map/KpTowerMenuLayout.h"

// The shortest move that takes the box clear of every keep-out box, by a
// side of one keep-out box or another in each direction; none when the box
// is already clear or no such move clears it.
MenuPoint ShiftClear(const MenuBox& box, const std::vector<MenuBox>& keepOut);
