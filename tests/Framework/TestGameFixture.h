#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "Core/Base/SingletonRegistry.h"
#include "Core/File/Profiles.h"
#include "Platform/Monitors.h"
#include "Platform/Session.h"
#include "Platform/WindowFrame.h"
#include "tests/Framework/TestGame.h"
#include "tests/Support/TempFolder.h"

namespace framework_test {

// A test that starts the game application: its per-user folder is a fresh
// temporary one, the display is 1920 x 1080 with a task bar of 40 pixels
// unless the test chooses another,
// and everything the start-up made goes when the test ends.
class TestGameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cases of a shard share a process: each game starts as in a new one.
    ProfilesCorruptFlag = false;
    setenv("XDG_DATA_HOME", userFolder_.Path().c_str(), 1);
    platform::OverrideMonitors(std::vector<platform::MonitorBounds>{Monitor()});
    platform::Startup();
  }

  void TearDown() override {
    SingletonRegistry::Shutdown();
    platform::Shutdown();
    platform::OverrideMonitors(std::nullopt);
    platform::OverrideWindowFrame(std::nullopt);
    TestGame::NextHooks() = {};
    unsetenv("XDG_DATA_HOME");
    std::filesystem::current_path(testFolder_);
  }

  // The display the game starts on.
  virtual platform::MonitorBounds Monitor() const { return {0, 0, 1920, 1080, 0, 0, 1920, 1040, true}; }

  const std::filesystem::path testFolder_ = std::filesystem::current_path();
  testing_support::TempFolder userFolder_;
};

}  // namespace framework_test
