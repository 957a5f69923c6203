#include "Game/Map/MenuRingChoice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

#include "Game/Map/KpTowerMenu.h"

namespace {

// The directions a ring may face, and the ways it may be shaped: the whole
// ring turned, or an arc facing one way, as wide as its items need.
constexpr float kTurnStep = 5.0f;
constexpr int kTurns = 72;
constexpr float kWholeRingFactors[] = {1.0f, 1.3f};
struct ArcShape {
  float span;
  float factor;
};
constexpr ArcShape kArcShapes[] = {{180.0f, 1.0f}, {180.0f, 1.3f}, {180.0f, 1.6f}, {150.0f, 1.6f}, {120.0f, 1.9f},
                                   {90.0f, 2.4f},  {90.0f, 2.8f},  {75.0f, 3.1f},  {90.0f, 3.4f},  {240.0f, 1.3f}};
// How much a change of the ring's size weighs against a turn of a degree.
constexpr float kFactorWeight = 100.0f;
constexpr float kShapeWeight = 30.0f;

struct Breaks {
  int keepOut = 0;
  int avoided = 0;
  float departure = 0.0f;

  bool operator<(const Breaks& other) const {
    return std::tie(keepOut, avoided, departure) < std::tie(other.keepOut, other.avoided, other.departure);
  }
};

// Keep-out boxes covered and items on one another count as breaking the
// keep-out; each box to avoid that the menu covers counts once.
Breaks Count(MenuPoint centre, float radius, const MenuRing& ring, const std::vector<int>& markCounts,
             const std::vector<MenuBox>& keepOut, const std::vector<MenuBox>& avoid) {
  const std::vector<MenuRingPiece> pieces = MenuRingPieces(centre, radius, ring, markCounts);
  Breaks breaks;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    for (const MenuBox& box : keepOut) breaks.keepOut += pieces[i].box.overlaps(box);
    for (std::size_t j = i + 1; j < pieces.size(); ++j)
      breaks.keepOut += pieces[i].item != pieces[j].item && pieces[i].box.overlaps(pieces[j].box);
  }
  for (const MenuBox& box : avoid)
    breaks.avoided += std::any_of(pieces.begin(), pieces.end(),
                                  [&box](const MenuRingPiece& piece) { return piece.box.overlaps(box); });
  return breaks;
}

float TurnBetween(float a, float b) {
  const float turn = std::fmod(std::abs(a - b), 360.0f);
  return std::min(turn, 360.0f - turn);
}

// The direction the ring's items lean to, on the average.
float Facing(const MenuRing& ring) {
  float x = 0.0f;
  float y = 0.0f;
  for (const float angle : ring.angles) {
    const MenuPoint at = PointOnMenuRing(0.0f, 0.0f, angle, 1.0f);
    x += at.x;
    y += at.y;
  }
  if (std::abs(x) < 1e-3f && std::abs(y) < 1e-3f) return 0.0f;
  return std::atan2(x, y) / kMenuDegreesToRadians;
}

std::vector<MenuRing> Candidates(const MenuRing& given) {
  std::vector<MenuRing> rings;
  const std::size_t count = given.angles.size();
  for (int turn = 0; turn < kTurns; ++turn) {
    const float degrees = static_cast<float>(turn) * kTurnStep;
    for (const float factor : kWholeRingFactors) {
      MenuRing ring{given.angles, factor};
      for (float& angle : ring.angles) angle += degrees;
      rings.push_back(std::move(ring));
    }
    for (const ArcShape& shape : kArcShapes) {
      MenuRing ring{{}, shape.factor};
      const float step = count > 1 ? shape.span / static_cast<float>(count - 1) : 0.0f;
      const float start = count > 1 ? degrees - shape.span * 0.5f : degrees;
      for (std::size_t i = 0; i < count; ++i) ring.angles.push_back(start + static_cast<float>(i) * step);
      rings.push_back(std::move(ring));
    }
  }
  return rings;
}

}  // namespace

std::vector<MenuRingPiece> MenuRingPieces(MenuPoint centre, float radius, const MenuRing& ring,
                                          const std::vector<int>& markCounts) {
  std::vector<MenuRingPiece> pieces;
  for (std::size_t i = 0; i < ring.angles.size(); ++i) {
    const MenuPoint at = PointOnMenuRing(centre.x, centre.y, ring.angles[i], radius * ring.factor);
    const int item = static_cast<int>(i);
    pieces.push_back({MenuBox::Around(at, KpTowerMenu::kItemHitRadius, KpTowerMenu::kItemHitRadius), item});
    const int marks = i < markCounts.size() ? markCounts[i] : 0;
    for (int mark = 0; mark < marks; ++mark) {
      const MenuPoint offset = AbilityMarkOffset(mark, marks);
      pieces.push_back({MenuBox::Around({at.x + offset.x, at.y + offset.y}, kAbilityMarkHalf, kAbilityMarkHalf), item});
    }
  }
  return pieces;
}

MenuRing ClearestMenuRing(MenuPoint centre, float radius, const MenuRing& given, const std::vector<int>& markCounts,
                          const std::vector<MenuBox>& keepOut, const std::vector<MenuBox>& avoid) {
  const Breaks givenBreaks = Count(centre, radius, given, markCounts, keepOut, avoid);
  if (givenBreaks.keepOut == 0 && givenBreaks.avoided == 0) return given;
  const float givenFacing = Facing(given);
  MenuRing best = given;
  Breaks bestBreaks = givenBreaks;
  for (MenuRing& ring : Candidates(given)) {
    Breaks breaks = Count(centre, radius, ring, markCounts, keepOut, avoid);
    const bool reshaped = ring.angles.size() > 1 &&
                          TurnBetween(ring.angles[1] - ring.angles[0], given.angles[1] - given.angles[0]) > 1e-3f;
    breaks.departure = TurnBetween(Facing(ring), givenFacing) + std::abs(ring.factor - given.factor) * kFactorWeight +
                       (reshaped ? kShapeWeight : 0.0f);
    if (!(breaks < bestBreaks)) continue;
    best = std::move(ring);
    bestBreaks = breaks;
  }
  return best;
}
