#include "tests/Support/UnlockCards.h"

#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"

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
    const int x = static_cast<int>(ok->x + ok->width / 2.0f);
    const int y = static_cast<int>(ok->y + ok->height / 2.0f);
    map.onPress(x, y);
    map.onClick(x, y);
  }
}

}  // namespace testing_support
