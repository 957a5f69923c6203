#include "Platform/Particles/OutlineTriangles.h"

#include <cmath>
#include <cstdint>

#include "Platform/Particles/EmitterDef.h"

namespace particles {

namespace {

constexpr int kPoints = 8;

}  // namespace

// The convex outline's points i to j, closed by the edge j to i, are split
// at the point k that makes the cheapest pair of smaller spans; a span of
// two edges is one triangle.
void TriangulateOutline(FrameOutline& outline) {
  const auto length = [&outline](int a, int b) {
    return std::hypot(outline.s[a] - outline.s[b], outline.t[a] - outline.t[b]);
  };
  const auto inner = [&length](int a, int b) { return b - a > 1 ? length(a, b) : 0.0f; };
  float cost[kPoints][kPoints] = {};
  int split[kPoints][kPoints] = {};
  for (int span = 2; span < kPoints; ++span) {
    for (int i = 0; i + span < kPoints; ++i) {
      const int j = i + span;
      cost[i][j] = -1.0f;
      for (int k = i + 1; k < j; ++k) {
        const float c = cost[i][k] + cost[k][j] + inner(i, k) + inner(k, j);
        if (cost[i][j] < 0.0f || c < cost[i][j]) {
          cost[i][j] = c;
          split[i][j] = k;
        }
      }
    }
  }
  struct Span {
    int first, last;
  };
  // Only spans of two edges or more wait here, each of them a triangle.
  Span pending[kPoints - 2] = {{0, kPoints - 1}};
  int count = 1;
  std::uint8_t* index = outline.triangles;
  while (count > 0) {
    const Span span = pending[--count];
    const int k = split[span.first][span.last];
    *index++ = static_cast<std::uint8_t>(span.first);
    *index++ = static_cast<std::uint8_t>(k);
    *index++ = static_cast<std::uint8_t>(span.last);
    if (k - span.first > 1) pending[count++] = {span.first, k};
    if (span.last - k > 1) pending[count++] = {k, span.last};
  }
}

}  // namespace particles
