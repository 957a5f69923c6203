#pragma once

#include "Game/Screens/HUDWindow.h"

// The end of a level, won or lost. Its construction settles the level once:
// the stars from the life left, gems for new stars and for a finished
// episode, and the result stored in the profile. Then it grows in and counts
// its score lines up one after the other; the best score shows once the
// total has counted up, so it is read against the whole total.
class HUDLevelResultWindow : public HUDWindow {
 public:
  // The map's screen state says whether the level was won; the images the
  // other outcome shows are not made.
  HUDLevelResultWindow();

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;

  // The settled best of this level and mode, shown after the count.
  base::WString bestScoreText;
};
