#include "Game/KpMap.h"

// Until the screens answer their own buttons, a release on them only reaches
// the HUD.
bool KpMap::releaseOnScreen(int, int) { return true; }
