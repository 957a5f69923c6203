#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Game;

namespace testing_support {

// What the game window shows: ARGB pixels, rows top first, read back from
// the screen after one frame that takes no time.
struct WindowPicture {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;

  // The index of the window pixel that shows the design point.
  std::size_t indexOf(float designX, float designY) const;
};

WindowPicture CaptureGameWindow(Game& game);
// What the window's back buffer holds now, after frames the caller drew.
WindowPicture ReadGameWindow(Game& game);

}  // namespace testing_support
