#include "Platform/Particles/OutlineTriangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "Platform/Particles/EmitterDef.h"

namespace {

constexpr int kPoints = 8;

struct OutlineCase {
  std::string name;
  float x[kPoints];
  float y[kPoints];
  float size;
};

// The fog's puff as the atlas tool outlines its 64 by 64 frame.
const OutlineCase kPuff{"Puff",
                        {16.25f, 50.75f, 63.75f, 63.75f, 42.75f, 16.25f, 0.0f, 0.0f},
                        {3.25f, 3.25f, 16.25f, 39.75f, 60.75f, 60.75f, 44.5f, 19.5f},
                        64.0f};

particles::FrameOutline Triangulated(const OutlineCase& c) {
  particles::FrameOutline outline;
  for (int i = 0; i < kPoints; ++i) {
    outline.s[i] = c.x[i] / c.size;
    outline.t[i] = c.y[i] / c.size;
  }
  particles::TriangulateOutline(outline);
  return outline;
}

float Length(const particles::FrameOutline& outline, int a, int b) {
  return std::hypot(outline.s[a] - outline.s[b], outline.t[a] - outline.t[b]);
}

// The edges inside the outline, each counted once.
float InnerLength(const particles::FrameOutline& outline, const std::uint8_t* triangles) {
  float sum = 0.0f;
  for (int i = 0; i < 18; i += 3) {
    for (int e = 0; e < 3; ++e) {
      const int a = triangles[i + e];
      const int b = triangles[i + (e + 1) % 3];
      if ((a + 1) % kPoints != b && (b + 1) % kPoints != a) sum += Length(outline, a, b);
    }
  }
  return sum / 2.0f;
}

class OutlineTrianglesTest : public testing::TestWithParam<OutlineCase> {};

// Each edge of the outline belongs to one triangle and each edge inside it
// to two that meet there from either side, all turning the outline's way:
// the triangles fill the outline once, with no gap and no pixel drawn twice.
TEST_P(OutlineTrianglesTest, TheTrianglesTileTheOutlineTurningItsWay) {
  const particles::FrameOutline outline = Triangulated(GetParam());
  std::map<std::pair<int, int>, int> edges;
  for (int i = 0; i < 18; i += 3) {
    const int a = outline.triangles[i];
    const int b = outline.triangles[i + 1];
    const int c = outline.triangles[i + 2];
    ASSERT_LT(a, kPoints);
    ASSERT_LT(b, kPoints);
    ASSERT_LT(c, kPoints);
    const float cross = (outline.s[b] - outline.s[a]) * (outline.t[c] - outline.t[a]) -
                        (outline.t[b] - outline.t[a]) * (outline.s[c] - outline.s[a]);
    EXPECT_GE(cross, 0.0f) << "triangle " << i / 3;
    ++edges[{a, b}];
    ++edges[{b, c}];
    ++edges[{c, a}];
  }
  for (const auto& [edge, count] : edges) {
    const auto [a, b] = edge;
    EXPECT_EQ(count, 1) << a << "-" << b;
    if ((a + 1) % kPoints != b) {
      EXPECT_EQ(edges.count({b, a}), 1u) << a << "-" << b << " has nothing beside it";
    }
  }
  for (int a = 0; a < kPoints; ++a) EXPECT_EQ(edges.count({a, (a + 1) % kPoints}), 1u) << "outline edge " << a;
}

// No fan from any of the points crosses the outline with less.
TEST_P(OutlineTrianglesTest, TheInnerEdgesAreNoLongerThanAnyFans) {
  const particles::FrameOutline outline = Triangulated(GetParam());
  const float chosen = InnerLength(outline, outline.triangles);
  for (int from = 0; from < kPoints; ++from) {
    std::uint8_t fan[18];
    for (int k = 1; k + 1 < kPoints; ++k) {
      fan[3 * (k - 1)] = static_cast<std::uint8_t>(from);
      fan[3 * (k - 1) + 1] = static_cast<std::uint8_t>((from + k) % kPoints);
      fan[3 * (k - 1) + 2] = static_cast<std::uint8_t>((from + k + 1) % kPoints);
    }
    EXPECT_LE(chosen, InnerLength(outline, fan) + 1e-5f) << "the fan from point " << from;
  }
}

// The fog's puff, a regular octagon, a long flat one, and a square given as
// its corners twice.
INSTANTIATE_TEST_SUITE_P(Outlines, OutlineTrianglesTest,
                         testing::Values(kPuff,
                                         OutlineCase{"Regular",
                                                     {10.0f, 22.0f, 32.0f, 32.0f, 22.0f, 10.0f, 0.0f, 0.0f},
                                                     {0.0f, 0.0f, 10.0f, 22.0f, 32.0f, 32.0f, 22.0f, 10.0f},
                                                     32.0f},
                                         OutlineCase{"Flat",
                                                     {4.0f, 60.0f, 64.0f, 64.0f, 60.0f, 4.0f, 0.0f, 0.0f},
                                                     {28.0f, 28.0f, 30.0f, 34.0f, 36.0f, 36.0f, 34.0f, 30.0f},
                                                     64.0f},
                                         OutlineCase{"CornersTwice",
                                                     {0.0f, 0.0f, 8.0f, 8.0f, 8.0f, 8.0f, 0.0f, 0.0f},
                                                     {0.0f, 0.0f, 0.0f, 0.0f, 8.0f, 8.0f, 8.0f, 8.0f},
                                                     8.0f}),
                         [](const testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

// The fan from the puff's first corner crosses it with five long edges; the
// shortest way round is another.
TEST(OutlineTrianglesTest, ThePuffIsNotCutAsAFanFromItsFirstCorner) {
  const particles::FrameOutline fan;
  const particles::FrameOutline outline = Triangulated(kPuff);
  EXPECT_LT(InnerLength(outline, outline.triangles), 0.95f * InnerLength(outline, fan.triangles));
}

}  // namespace
