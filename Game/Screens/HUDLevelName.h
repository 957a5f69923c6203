#pragma once

#include <cstdint>

#include "Game/Screens/HUDWindow.h"

class KpMap;

// The banner naming the episode and the level as a level starts: it fades
// in, stays and fades out, 3 s in all, then closes itself. The game window
// holds it over everything, outside the HUD's stack.
class HUDLevelName : public HUDWindow {
 public:
  enum Phase : std::int32_t { kFadeIn = 0, kHold = 1, kFadeOut = 2 };

  explicit HUDLevelName(const KpMap& map);

  void draw(render::Graphics& graphics) override;
  // At most one phase change per update.
  void update(float dt) override;
  float alpha() const;

  base::WString episodeText;
  base::WString levelText;
  // Seconds left in the phase.
  float timer = 0.5f;
  std::int32_t bannerPhase = kFadeIn;
};
