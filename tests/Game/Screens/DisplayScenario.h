#pragma once

#include <gtest/gtest.h>

#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "tests/Game/Screens/ScreenResolutions.h"
#include "tests/Support/PointerScenario.h"

namespace screens_test {

// A game played with the mouse on each of the displays players have, once
// the start-up's own window messages have gone.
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
