// The game window's modal overlay, driven by the desktop's mouse messages:
// while it is set the pointer goes to it and not to the map, and once it has
// closed the next update deletes it and the map has the pointer again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Screens/HUDWindow.h"
#include "tests/Support/PointerScenario.h"
#include "tests/Support/StraightRoadLevel.h"

namespace {

// One open spot away from the road.
const std::string kLevel = testing_support::StraightRoadLevel(
    1000, R"(<spot x="300" y="430"/>)", R"(<wave timeout="60" spawn="1"><e id="1" upgrade="1" x="0" y="0"/></wave>)");

// What the overlay was told, kept outside it: the game window deletes it.
struct OverlayRecord {
  std::vector<std::string> pointer;
  int lastX = 0;
  int lastY = 0;
  int updates = 0;
  int draws = 0;
  bool deleted = false;
};

// Closes itself on the first release, as a confirmation does.
class RecordingOverlay : public HUDWindow {
 public:
  explicit RecordingOverlay(OverlayRecord& record) : record_(record) {}
  ~RecordingOverlay() override { record_.deleted = true; }

  void update(float) override { ++record_.updates; }
  void draw(render::Graphics&) override { ++record_.draws; }
  void onMouseDown(std::int32_t x, std::int32_t y) override { note("down", x, y); }
  void onMouseMove(std::int32_t x, std::int32_t y) override { note("move", x, y); }
  void onMouseUp(std::int32_t x, std::int32_t y) override {
    note("up", x, y);
    isOpen = false;
  }
  base::WString click(std::int32_t x, std::int32_t y) override {
    note("click", x, y);
    return {};
  }

 private:
  void note(const char* what, std::int32_t x, std::int32_t y) {
    record_.pointer.push_back(what);
    record_.lastX = x;
    record_.lastY = y;
  }

  OverlayRecord& record_;
};

class GameWindowOverlayTest : public testing_support::PointerScenario {
 protected:
  void SetUp() override {
    PointerScenario::SetUp();
    // Whether the overlay is drawn is part of what is checked.
    game().SetFramesPerDraw(1);
    ASSERT_TRUE(level().loadLevelText(kLevel));
    // The start-up's own window messages go first.
    Deliver(8);
  }

  KpMap& map() { return level().map(); }
  GameWindow& window() { return *game().gameWindow(); }
  bool MenuOpen() { return map().towerMenu && map().towerMenu->isOpen; }
  // Map points are design points while the map is neither scaled nor moved.
  testing_support::DesignPoint SpotPoint() {
    const KpFrameEntry& spot = *map().mapImages->spotFrames().at(0);
    return {(spot.x + spot.width * 0.5f) * map().mapScale + map().mapOffsetX,
            (spot.y + spot.height * 0.5f) * map().mapScale + map().mapOffsetY};
  }

  // Outlives the game, which deletes an overlay still set when it shuts down.
  OverlayRecord record_;
};

TEST_F(GameWindowOverlayTest, TheOverlayTakesThePointerInsteadOfTheMapUntilItHasClosed) {
  window().setModalOverlay(std::make_unique<RecordingOverlay>(record_));
  const testing_support::DesignPoint spot = SpotPoint();

  Hover(spot);
  Click(spot);
  EXPECT_EQ(record_.pointer, (std::vector<std::string>{"move", "down", "move", "up"})) << "and never a click";
  EXPECT_NEAR(record_.lastX, spot.x, 1.0);
  EXPECT_NEAR(record_.lastY, spot.y, 1.0);
  EXPECT_FALSE(MenuOpen()) << "the map had none of it";
  EXPECT_GT(record_.updates, 0);
  EXPECT_GT(record_.draws, 0);
  EXPECT_TRUE(record_.deleted) << "closed on the release, deleted by the next update";
  EXPECT_EQ(window().modalOverlay(), nullptr);

  Click(spot);
  EXPECT_TRUE(MenuOpen()) << "the map has the pointer again";
}

}  // namespace
