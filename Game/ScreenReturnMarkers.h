#pragma once

#include "Core/Base/WString.h"

// Where the upgrade shop's "back" leads: "game", "episodes", "levels" or
// "mmenu".
inline base::WString ShopReturnMarker;
// Where the gem shop's "back" leads: "game", "shop0", "shop1", "episodes",
// "levels", or what the profile-name input left.
inline base::WString GemShopReturnMarker;
