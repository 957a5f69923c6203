#pragma once

#include <memory>

#include "Core/Base/WString.h"
#include "Game/Data/KpFrameEntry.h"

namespace render {
class Graphics;
}

// One episode on the carousel: its picture, the lock of a closed episode,
// the marker of levels not yet seen, and a text over the picture (the stars
// still needed, or that the episode is still to come).
struct EpisodePlate {
  // Drawn centred on (x, y) at the zoom the carousel gives its place;
  // markerText is written on the new marker.
  void draw(render::Graphics& graphics, float x, float y, float scale, float spacing,
            const base::WString& markerText) const;

  std::unique_ptr<KpFrameEntry> image;
  // Shared by every plate; owned by the screen.
  const KpFrameEntry* lock = nullptr;
  const KpFrameEntry* newMarker = nullptr;
  base::WString text;
};
