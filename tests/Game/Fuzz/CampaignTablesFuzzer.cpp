// libFuzzer entry for the campaign's tables: the input is the setup sheet
// "kp/setup_sheet.csv" and the tower unlocks "kp/unlocks.csv". Every episode
// has sane level counts or none; every level of the unlocks opens the towers
// it announces, on the level and by progress, and hardcore opens every tower.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Game/Data/KpSetupTable.h"
#include "Game/Data/KpUnlockTable.h"
#include "tests/Support/FakePlayerPosition.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"

namespace {

using fuzz_support::Check;

constexpr int kNormal = 1;
constexpr int kHardcore = 3;
// Asking each of more places would only repeat the same lookups.
constexpr std::size_t kPlacesAsked = 32;

bool IsLevelCount(int count) { return count >= -1 && count <= 1000; }

void CheckSetup(const KpSetupTable& setup) {
  const int episodes = setup.getEpisodeCount();
  Check(episodes >= 0, "there are no fewer than no episodes");
  for (const int episode : {INT_MIN, -1, 0, 1, 2, episodes - 1, episodes, INT_MAX}) {
    const int count = setup.getLevelCount(episode);
    const int hardcore = setup.getHardcoreLevelCount(episode);
    Check(IsLevelCount(count) && IsLevelCount(hardcore), "level counts lie within their bounds");
    Check((count == -1) == (hardcore == -1), "an episode has both level counts or none");
    setup.getStarsToUnlock(episode);
    Check(setup.isEpisodeUnlocked(episode, INT_MAX) == (count > 0), "an episode with levels opens with the stars");
  }
  const int total = setup.getTotalLevelCount();
  Check(total >= 0 && total <= 2000LL * episodes, "the campaign's levels are those of its episodes");
}

void CheckUnlocks() {
  testing_support::FakePlayerPosition position;
  KpUnlockTable unlocks(position);
  const std::vector<LevelPlace> places = unlocks.levels();
  for (std::size_t i = 1; i < places.size(); ++i) {
    const LevelPlace& before = places[i - 1];
    const LevelPlace& place = places[i];
    Check(before.episode < place.episode || (before.episode == place.episode && before.level < place.level),
          "levels are listed once each, by episode and then level");
  }
  for (std::size_t i = 0; i < std::min(places.size(), kPlacesAsked); ++i) {
    position.current = position.furthest = places[i];
    position.mode = kNormal;
    for (const int tower : unlocks.getNewUnlocks()) {
      Check(unlocks.isTowerUnlocked(tower), "a level opens the towers it announces");
      Check(unlocks.isUnlockedByProgress(tower), "progress to a level opens the towers it announces");
    }
    position.mode = kHardcore;
    Check(unlocks.isTowerUnlocked(INT_MIN), "hardcore opens every tower");
    unlocks.getNewUnlocks();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::WriteInput("kp/setup_sheet.csv", data, size);
  fuzz_support::WriteInput("kp/unlocks.csv", data, size);
  KpSetupTable setup;
  setup.load();
  CheckSetup(setup);
  CheckUnlocks();
  return 0;
}
