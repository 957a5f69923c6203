#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Game/Game.h"
#include "Platform/Monitors.h"
#include "tests/Support/PointerScenario.h"

namespace screens_test {

// A display the game fills: its work area is too short for the 1366 x 768
// window, so the game takes the whole display at its own resolution.
struct ScreenResolution {
  const char* name;
  int width;
  int height;

  platform::MonitorBounds Monitor() const { return {0, 0, width, height, 0, 0, width, height / 2, true}; }
  std::string FilePrefix() const { return std::to_string(width) + "x" + std::to_string(height) + "_"; }
};

// The laptop's wide screen, the old square one and the common desktop.
inline constexpr ScreenResolution kScreenResolutions[] = {
    {"Wide1366x768", 1366, 768},
    {"Square1024x768", 1024, 768},
    {"FullHd1920x1080", 1920, 1080},
};

// The game played with the pointer on one of the displays, the start-up's
// own window messages handed over first.
class DisplayScenario : public testing_support::PointerScenario,
                        public ::testing::WithParamInterface<ScreenResolution> {
 protected:
  platform::MonitorBounds Monitor() const override { return GetParam().Monitor(); }
  void SetUp() override {
    PointerScenario::SetUp();
    Deliver(8);
  }
  KpMap& map() { return *game().getMap(); }
};

}  // namespace screens_test
