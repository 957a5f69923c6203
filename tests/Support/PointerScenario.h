#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/SyntheticEvents.h"
#include "tests/Support/WindowPicture.h"
#include "tests/Support/WindowPixel.h"
#include "tests/Support/WorldScenario.h"

namespace testing_support {

// A point of the 1024 x 768 design area.
struct DesignPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// A world scenario played with the mouse: the desktop's messages are posted
// to the game window at the window pixel of a design point, and the main
// loop hands them to the game before its next frame, as it does for a player.
class PointerScenario : public WorldScenario {
 protected:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  std::uint32_t WindowId() { return game().GetWindow()->GetNativeWindow().GetId(); }

  // Passes of the main loop that take no time: each hands the window the
  // messages posted by then and draws a frame.
  void Deliver(int passes) {
    for (int i = 0; i < passes; ++i) ASSERT_EQ(static_cast<base::Task&>(game()).Update(0.0f), QL_OK);
  }
  void Play(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrameTime)
      ASSERT_EQ(static_cast<base::Task&>(game()).Update(kFrameTime), QL_OK);
  }

  std::pair<int, int> WindowPixel(DesignPoint design) { return WindowPixelOf(game(), design.x, design.y); }
  void Post(DesignPoint design, bool down, int clicks = 1, bool left = true) {
    const auto [x, y] = WindowPixel(design);
    PostMouseButton(WindowId(), x, y, left, down, clicks);
  }
  void Click(DesignPoint design) {
    Post(design, true);
    Post(design, false);
    Deliver(2);
  }
  void Release(DesignPoint design) {
    Post(design, false);
    Deliver(1);
  }
  void Hover(DesignPoint design) {
    const auto [x, y] = WindowPixel(design);
    PostMouseMove(WindowId(), x, y);
    Deliver(1);
  }
  // Pressed at from, moved straight to to and let go there.
  void Drag(DesignPoint from, DesignPoint to) {
    Hover(from);
    Post(from, true);
    Deliver(1);
    Hover(to);
    Release(to);
  }

  // What the window shows now, kept in the build folder for a person to see.
  void SaveWindow(const std::string& name) {
    const WindowPicture shown = CaptureGameWindow(game());
    EXPECT_TRUE(SavePng(testFolder_ / name, shown.pixels, shown.width, shown.height)) << name;
  }
};

}  // namespace testing_support
