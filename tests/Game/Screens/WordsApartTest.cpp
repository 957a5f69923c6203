// Words the map writes beside other words read as one: the words of an
// upgrade over the next wave's announcement, a kill's coins beside an open
// menu's price. Each is played on the campaign's data with the mouse, and
// where each text stands is found in the picture, by hiding it for a frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWaveHints.h"
#include "tests/Support/LevelRun.h"
#include "tests/Support/MapPoints.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/WindowPicture.h"

namespace {

using testing_support::DesignPoint;
using testing_support::WindowPicture;

constexpr int kNormalMode = 1;
constexpr int kWickPost = 10000;
// The Wick Post's mastery that sends walkers home, by its level id: its
// words run to five lines.
constexpr int kHomewardLamp = 4;
// Two texts this near read as one.
constexpr float kApart = 4.0f;
constexpr float kBannerSeconds = 5.0f;
// The announcement stands level with its face, on one side of it.
constexpr float kAnnouncementReach = 400.0f;
constexpr float kAnnouncementRise = 20.0f;
// Seconds into the upgrade words' life of two and a half.
constexpr float kWordsAges[] = {0.3f, 1.0f, 1.7f, 2.3f};

struct PixelBox {
  float left = std::numeric_limits<float>::max();
  float top = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  float bottom = std::numeric_limits<float>::lowest();

  bool empty() const { return left > right; }
  void add(float x, float y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  bool contains(float x, float y, float margin) const {
    return x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
  }
};

class WordsApartTest : public testing_support::PointerScenario {
 protected:
  KpMap& map() { return level().map(); }

  void Choose(int spot, int item) {
    Click(testing_support::SpotPoint(map(), spot));
    Play(0.3f);
    const std::optional<DesignPoint> point = testing_support::MenuItemPoint(map(), item);
    ASSERT_TRUE(point) << "no menu offers item " << item;
    Click(*point);
    Play(0.3f);
  }

  // The design points, within what the display shows, where two pictures
  // differ, except inside the boxes left out.
  static std::vector<DesignPoint> Differing(const WindowPicture& a, const WindowPicture& b,
                                            const std::vector<PixelBox>& leftOut = {}) {
    std::vector<DesignPoint> points;
    for (float y = 0.0f; y < 768.0f; y += 1.0f)
      for (float x = 0.0f; x < 1024.0f; x += 1.0f) {
        if (a.pixels[a.indexOf(x, y)] == b.pixels[b.indexOf(x, y)]) continue;
        if (std::any_of(leftOut.begin(), leftOut.end(), [&](const PixelBox& box) { return box.contains(x, y, 0.0f); }))
          continue;
        points.push_back({x, y});
      }
    return points;
  }

  static PixelBox BoxOf(const std::vector<DesignPoint>& points) {
    PixelBox box;
    for (const DesignPoint& point : points) box.add(point.x, point.y);
    return box;
  }

  // How many of the points lie within kApart of the box.
  static int Near(const std::vector<DesignPoint>& points, const PixelBox& box) {
    return static_cast<int>(std::count_if(points.begin(), points.end(),
                                          [&](const DesignPoint& p) { return box.contains(p.x, p.y, kApart); }));
  }
};

// On 2-2 the Homeward Lamp is made on the plinth nearest the first face's
// "Wave in" while the face shows: the lamp's words keep clear of it.
TEST_F(WordsApartTest, AnUpgradesWordsKeepOffTheNextWavesAnnouncement) {
  ASSERT_TRUE(level().loadCampaignLevel(kNormalMode, 1, 1));
  // Once the level's name has gone; the first wave waits half a minute.
  Play(kBannerSeconds);
  map().wallet->addMoney(5000);
  ASSERT_FALSE(map().waveHints->empty());
  const KpFrameEntry& face = *map().waveHints->hints().front();
  const DesignPoint faceMiddle =
      testing_support::DesignOf(map(), face.x + face.width * 0.5f, face.y + face.height * 0.5f);
  const DesignPoint faceTopLeft = testing_support::DesignOf(map(), face.x, face.y);
  const DesignPoint faceBottomRight = testing_support::DesignOf(map(), face.x + face.width, face.y + face.height);
  int nearest = 0;
  float nearestDistance = std::numeric_limits<float>::max();
  const int spots = static_cast<int>(map().mapImages->spotFrames().size());
  for (int spot = 0; spot < spots; ++spot) {
    const DesignPoint at = testing_support::SpotPoint(map(), spot);
    const float distance = std::hypot(at.x - faceMiddle.x, at.y - faceMiddle.y);
    if (distance < nearestDistance) {
      nearest = spot;
      nearestDistance = distance;
    }
  }
  ASSERT_NO_FATAL_FAILURE(Choose(nearest, kWickPost));
  ASSERT_NO_FATAL_FAILURE(Choose(nearest, kHomewardLamp));
  ASSERT_FALSE(map().popups->popups().empty()) << "the lamp's words";
  // The words rise as they fade: looked at through their life.
  std::vector<std::vector<DesignPoint>> wordPixels;
  for (const float age : kWordsAges) {
    Play(age - map().popups->popups().back()->elapsed);
    ASSERT_FALSE(map().popups->popups().empty()) << "the lamp's words at " << age << " s";
    if (age == kWordsAges[std::size(kWordsAges) - 1]) SaveWindow("upgrade_words_by_the_wave_announcement.png");
    const WindowPicture shown = testing_support::CaptureGameWindow(game());
    std::vector<base::WString> words;
    for (KpPopup* popup : map().popups->popups()) words.push_back(std::exchange(popup->text, {}));
    const WindowPicture withoutWords = testing_support::CaptureGameWindow(game());
    for (std::size_t i = 0; i < words.size(); ++i) map().popups->popups()[i]->text = words[i];
    wordPixels.push_back(Differing(shown, withoutWords));
    ASSERT_FALSE(wordPixels.back().empty()) << "the lamp's words show at " << age << " s";
  }
  ASSERT_FALSE(map().waveHints->empty());

  map().popups->clear();
  const WindowPicture withoutWords = testing_support::CaptureGameWindow(game());
  PixelBox faceBox;
  faceBox.add(faceTopLeft.x, faceTopLeft.y);
  faceBox.add(faceBottomRight.x, faceBottomRight.y);
  map().waveHints->clear();
  const WindowPicture bare = testing_support::CaptureGameWindow(game());
  PixelBox announcement;
  for (const DesignPoint& p : Differing(withoutWords, bare, {faceBox}))
    if (std::abs(p.y - faceMiddle.y) <= (faceBottomRight.y - faceTopLeft.y) * 0.5f + kAnnouncementRise &&
        std::abs(p.x - faceMiddle.x) <= kAnnouncementReach && !faceBox.contains(p.x, p.y, kAnnouncementRise))
      announcement.add(p.x, p.y);
  ASSERT_FALSE(announcement.empty());
  for (std::size_t i = 0; i < wordPixels.size(); ++i)
    EXPECT_EQ(Near(wordPixels[i], announcement), 0)
        << "the words at " << kWordsAges[i] << " s reach the announcement standing from " << announcement.left << ","
        << announcement.top << " to " << announcement.right << "," << announcement.bottom;
}

// A kill's coins land beside a price of the open build menu on 1-3: the
// coins keep clear of the price, whose glyphs stand over them.
TEST_F(WordsApartTest, AKillsCoinsKeepClearOfAnOpenPrice) {
  ASSERT_TRUE(level().loadCampaignLevel(kNormalMode, 0, 2));
  Play(1.0f);
  Click(testing_support::SpotPoint(map(), 0));
  Play(0.3f);
  ASSERT_TRUE(map().towerMenu);
  KpTowerMenu& menu = *map().towerMenu;
  const KpMenuItem& item = *menu.items.front();
  const std::optional<MenuBox> price = menu.priceBoxAt(item, menu.ringRadius());
  ASSERT_TRUE(price);
  // The coin lands on the price's last figure, as a unit killed under it.
  map().popups->addCoins(price->right - 6.0f, (price->top + price->bottom) * 0.5f, 6);
  SaveWindow("coins_beside_an_open_price.png");

  const WindowPicture shown = testing_support::CaptureGameWindow(game());
  map().popups->clear();
  const WindowPicture withoutCoins = testing_support::CaptureGameWindow(game());
  const std::vector<DesignPoint> coinPixels = Differing(shown, withoutCoins);
  ASSERT_FALSE(coinPixels.empty()) << "the coins show";
  PixelBox priceBox;
  const DesignPoint topLeft = testing_support::DesignOf(map(), price->left, price->top);
  const DesignPoint bottomRight = testing_support::DesignOf(map(), price->right, price->bottom);
  priceBox.add(topLeft.x, topLeft.y);
  priceBox.add(bottomRight.x, bottomRight.y);
  EXPECT_EQ(Near(coinPixels, priceBox), 0) << "the coins stand beside the price and read with it";
}

}  // namespace
