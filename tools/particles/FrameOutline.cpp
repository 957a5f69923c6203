#include "tools/particles/FrameOutline.h"

#include <algorithm>
#include <limits>

namespace {

// Linear filtering reads a texel from a sample up to one texel from its
// centre, that is half a texel beyond its edges; a quarter more stays clear
// of the rasteriser's rounding.
constexpr float kReach = 0.75f;

// The least and most of x, y, x + y and x - y over the points seen.
struct Extent {
  static constexpr float kFar = std::numeric_limits<float>::max();
  float minX = kFar, maxX = -kFar, minY = kFar, maxY = -kFar;
  float minSum = kFar, maxSum = -kFar, minDifference = kFar, maxDifference = -kFar;

  void Add(float x, float y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    minSum = std::min(minSum, x + y);
    maxSum = std::max(maxSum, x + y);
    minDifference = std::min(minDifference, x - y);
    maxDifference = std::max(maxDifference, x - y);
  }
  bool Empty() const { return minX > maxX; }
};

}  // namespace

std::array<float, 16> OutlineOfFrame(const std::uint8_t* rgba, int atlasWidth, int atlasHeight,
                                     const AtlasFrame& frame) {
  const auto w = static_cast<float>(frame.w);
  const auto h = static_cast<float>(frame.h);
  Extent extent;
  // The texels around the frame count too: filtering near its edge reads
  // its neighbours in the atlas.
  for (int j = -1; j <= frame.h; ++j) {
    for (int i = -1; i <= frame.w; ++i) {
      const int ax = std::clamp(frame.x + i, 0, atlasWidth - 1);
      const int ay = std::clamp(frame.y + j, 0, atlasHeight - 1);
      if (rgba[4 * (static_cast<std::size_t>(ay) * atlasWidth + ax) + 3] == 0) continue;
      const float left = std::max(0.0f, static_cast<float>(i) - kReach);
      const float right = std::min(w, static_cast<float>(i + 1) + kReach);
      const float top = std::max(0.0f, static_cast<float>(j) - kReach);
      const float bottom = std::min(h, static_cast<float>(j + 1) + kReach);
      if (left >= right || top >= bottom) continue;
      extent.Add(left, top);
      extent.Add(right, top);
      extent.Add(right, bottom);
      extent.Add(left, bottom);
    }
  }
  if (extent.Empty()) return {};
  const Extent& e = extent;
  // Each point is where one side meets the next, clockwise from the top
  // side's left end.
  // clang-format off
  return {e.minSum - e.minY,        e.minY,
          e.maxDifference + e.minY, e.minY,
          e.maxX,                   e.maxX - e.maxDifference,
          e.maxX,                   e.maxSum - e.maxX,
          e.maxSum - e.maxY,        e.maxY,
          e.minDifference + e.maxY, e.maxY,
          e.minX,                   e.minX - e.minDifference,
          e.minX,                   e.minSum - e.minX};
  // clang-format on
}
