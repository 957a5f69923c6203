#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/Base/TextConversion.h"
#include "Game/Game.h"
#include "Platform/Browser.h"
#include "tests/Framework/TestGameFixture.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/LevelRun.h"

namespace testing_support {

// A test that plays levels of the real game on the built data: the game
// starts with a profile that has bought nothing, and level() loads a campaign
// level or a level the test writes, steps it with a fixed frame time and
// gives the player's commands (see LevelRun). Nothing draws unless the test
// ticks the game itself.
//
//   TEST_F(WorldScenario, ...) {
//     ASSERT_TRUE(level().loadCampaignLevel(1, 0, 0));
//     level().build(0, 10000);
//     EXPECT_TRUE(level().runToEnd(900.0f));
//   }
class WorldScenario : public framework_test::TestGameFixture {
 protected:
  void SetUp() override {
    TestGameFixture::SetUp();
    platform::OverrideUrlOpener([](const std::string&) {});
    if (const std::string profile = StartProfile(); !profile.empty()) userFolder_.WriteFile(kProfilePath, profile);
    StartGame();
  }

  // Quits the game and starts a new one on the same per-user folder, as a
  // player who closes the game and opens it again; whileClosed runs between
  // the two, after the quitting game's last save.
  void RestartGame(const std::function<void()>& whileClosed = {}) {
    level_.reset();
    SingletonRegistry::Shutdown();
    platform::Shutdown();
    if (whileClosed) whileClosed();
    platform::Startup();
    StartGame();
  }

  void TearDown() override {
    level_.reset();
    TestGameFixture::TearDown();
    platform::OverrideUrlOpener({});
  }

  // The profiles document the game starts with; none at all, and no per-user
  // folder, for a first start.
  virtual std::string StartProfile() const { return FullProfile(); }
  // The data the game reads.
  virtual std::string DataPath() const { return LF_GAME_DATA_ROOT; }

  Game& game() { return *game_; }
  LevelRun& level() { return *level_; }

 private:
  void StartGame() {
    framework_test::TestGame::NextHooks().create = [] { return new Game; };
    game_ = static_cast<Game*>(app::Application::Instance());
    game_->SetArguments({u"--data_path", base::ToWide(DataPath(), base::kEncodingUtf8)});
    ASSERT_EQ(game_->PlatformInit(), QL_OK);
    ASSERT_EQ(game_->Init(), QL_OK);
    ASSERT_NE(game_->getMap(), nullptr);
    // The software renderer's fill is most of a scenario's time; a picture
    // the scenario looks at is drawn for it (CaptureGameWindow).
    game_->SetFramesPerDraw(kScenarioFramesPerDraw);
    level_ = std::make_unique<LevelRun>(*game_);
  }

  static constexpr int kScenarioFramesPerDraw = 6;

  Game* game_ = nullptr;
  std::unique_ptr<LevelRun> level_;
};

}  // namespace testing_support
