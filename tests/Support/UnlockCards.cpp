#include "tests/Support/UnlockCards.h"

#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "tests/Support/MapTaps.h"

namespace testing_support {

namespace {

// More than any level brings; a click that misses must not loop for ever.
constexpr int kMostUnlockCards = 32;

}  // namespace

void ReadUnlockCards(KpMap& map) {
  // A frame without time lets the queued message join the HUD's stack.
  map.update(0.0f);
  for (int card = 0; card < kMostUnlockCards && map.screenState == kScreenUnlockMessage; ++card) {
    const HUDWindow* message = map.hud->topWindow();
    const KpButtonFrame* ok = message ? message->findButton(u"ok") : nullptr;
    if (!ok) return;
    Tap(map, CentreOf(*ok));
  }
}

}  // namespace testing_support
