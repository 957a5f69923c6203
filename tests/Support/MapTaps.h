#pragma once

#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"

namespace testing_support {

// A point of the design area, where the map hears the pointer.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// A player's press and release on the point, through the map's pointer
// path between two frames.
inline void Tap(KpMap& map, ScreenPoint at) {
  map.onPress(at.x, at.y);
  map.onClick(at.x, at.y);
}

inline ScreenPoint CentreOf(const KpButtonFrame& frame) {
  return {static_cast<int>(frame.x + frame.width / 2.0f), static_cast<int>(frame.y + frame.height / 2.0f)};
}

}  // namespace testing_support
