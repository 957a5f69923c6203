#include "Game/Map/ShiftClear.h"

#include <algorithm>
#include <cmath>

namespace {

// A move further than a display is wide would carry the box past the far
// side of a keep-out box that stands for all beyond an edge.
constexpr float kLongestMove = 2000.0f;

bool Clear(const MenuBox& box, const std::vector<MenuBox>& keepOut) {
  return std::none_of(keepOut.begin(), keepOut.end(), [&box](const MenuBox& other) { return box.overlaps(other); });
}

}  // namespace

// A clear place, if any, lies with each of its sides either where it was or
// against a side of a keep-out box: the moves to those sides are all there
// is to try.
MenuPoint ShiftClear(const MenuBox& box, const std::vector<MenuBox>& keepOut) {
  if (Clear(box, keepOut)) return {};
  std::vector<float> acrossX = {0.0f};
  std::vector<float> acrossY = {0.0f};
  for (const MenuBox& other : keepOut) {
    acrossX.push_back(other.left - box.right);
    acrossX.push_back(other.right - box.left);
    acrossY.push_back(other.top - box.bottom);
    acrossY.push_back(other.bottom - box.top);
  }
  MenuPoint best;
  float bestLength = -1.0f;
  for (const float dx : acrossX) {
    for (const float dy : acrossY) {
      const float length = std::abs(dx) + std::abs(dy);
      if (std::abs(dx) > kLongestMove || std::abs(dy) > kLongestMove) continue;
      if (bestLength >= 0.0f && length >= bestLength) continue;
      if (!Clear({box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}, keepOut)) continue;
      best = {dx, dy};
      bestLength = length;
    }
  }
  return best;
}
