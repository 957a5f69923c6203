// The words that tell what an upgrade changed, over the tower that took it,
// on each of the displays players have: the Wick Post on the plinth by the
// right edge of 2-4 is built and upgraded with the mouse, and its words,
// found in the picture, stand inside the display with room at its edges, as
// the HUD's plates do.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "tests/Game/Screens/ScreenResolutions.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/WindowPicture.h"

namespace screens_test {
namespace {

using testing_support::DesignPoint;

constexpr int kNormalMode = 1;
// Level 2-4 and its plinth nearest the right edge, at x 990.
constexpr int kSecondEpisode = 1;
constexpr int kFourthLevel = 3;
constexpr int kRightmostSpot = 6;
constexpr int kWickPost = 10000;
// The Wick Post II, by its level id among the tiers.
constexpr int kSecondTier = 1;
// The HUD's plates stand this far inside the display's edges.
constexpr float kEdgeRoom = 8.0f;

class UpgradeWordsPlaceTest : public DisplayScenario {
 protected:
  void Choose(int spot, int item) {
    Click(testing_support::SpotPoint(map(), spot));
    Play(0.3f);
    const std::optional<DesignPoint> point = testing_support::MenuItemPoint(map(), item);
    ASSERT_TRUE(point) << "no menu offers item " << item;
    Click(*point);
    Play(0.3f);
  }
};

TEST_P(UpgradeWordsPlaceTest, StandInsideTheDisplayWithRoomAtItsEdges) {
  ASSERT_TRUE(level().loadCampaignLevel(kNormalMode, kSecondEpisode, kFourthLevel));
  Play(4.0f);
  map().wallet->addMoney(1000);
  ASSERT_NO_FATAL_FAILURE(Choose(kRightmostSpot, kWickPost));
  KpTower* tower = level().towerOn(kRightmostSpot);
  ASSERT_NE(tower, nullptr);
  ASSERT_NO_FATAL_FAILURE(Choose(kRightmostSpot, kSecondTier));
  ASSERT_EQ(tower->tier, kSecondTier);
  ASSERT_FALSE(map().popups->popups().empty()) << "the upgrade's words";

  const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
  SaveWindow(GetParam().FilePrefix() + "upgrade_words_by_the_edge.png");
  map().popups->clear();
  const testing_support::WindowPicture bare = testing_support::CaptureGameWindow(game());
  const auto& [shownX, shownY, shownWidth, shownHeight] = game().GetLayout().visibleArea;
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  for (float y = shownY; y < shownY + shownHeight; y += 1.0f)
    for (float x = shownX; x < shownX + shownWidth; x += 1.0f)
      if (shown.pixels[shown.indexOf(x, y)] != bare.pixels[bare.indexOf(x, y)]) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  ASSERT_LT(left, right) << "the words are drawn";
  EXPECT_GE(left, shownX + kEdgeRoom);
  EXPECT_GE(top, shownY + kEdgeRoom);
  EXPECT_LE(right, shownX + shownWidth - kEdgeRoom)
      << "the words reach to " << right << " of a display ending at " << shownX + shownWidth;
  EXPECT_LE(bottom, shownY + shownHeight - kEdgeRoom);
}

INSTANTIATE_TEST_SUITE_P(Displays, UpgradeWordsPlaceTest, ::testing::ValuesIn(kScreenResolutions),
                         testing_support::RowName());

}  // namespace
}  // namespace screens_test
