#include "Game/Map/MenuRingChoice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <utility>

#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/MenuPricePlaces.h"

namespace {

// The directions a ring may face, and the ways it may be shaped: the whole
// ring turned, or an arc facing one way, as wide as its items need.
constexpr float kTurnStep = 5.0f;
constexpr int kTurns = 72;
constexpr float kWholeRingFactors[] = {1.0f, 1.3f};
constexpr float kArcSpans[] = {90.0f, 120.0f, 150.0f, 180.0f, 210.0f, 240.0f};
constexpr float kArcFactors[] = {1.0f, 1.3f, 1.6f, 1.9f, 2.2f, 2.5f, 2.8f, 3.1f, 3.4f};
// How much a change of the ring's size or shape weighs against an item's
// turn of a degree. A ring turned round its centre stays round its tower
// however far it turns; an arc is a step further away for every 0.3 of its
// radius and for its new shape, and never chosen over a nearer ring for the
// sake of the boxes to avoid.
constexpr float kFactorWeight = 100.0f;
constexpr float kShapeWeight = 30.0f;

// How a ring is made from the given one: turned by degrees, at a factor of
// the radius; an arc of that span where the span is not 0, else the given
// ring itself. Kept apart from the ring's angles, so that ranking every way
// a ring may take costs no allocation.
struct Shape {
  float degrees = 0.0f;
  float factor = 1.0f;
  float span = 0.0f;
};

struct Candidate {
  Shape shape;
  float departure = 0.0f;
  // Steps of an arc's widening and reshaping.
  int band = 0;
};

// What a ring breaks, best first: keep-out boxes covered, items on one
// another and prices with no place beside their icon; then how far an arc
// widens or reshapes it, how many boxes to avoid its icons and marks cover,
// how many prices stand a step out from their icon, how many boxes to avoid
// its prices cover, how many prices hang under their icon and how far it
// departs in all.
struct Score {
  int broken = 0;
  int band = 0;
  int avoidedByItems = 0;
  int stepsOut = 0;
  int avoidedByPrices = 0;
  int under = 0;
  float departure = 0.0f;

  bool operator<(const Score& other) const {
    return std::tie(broken, band, avoidedByItems, stepsOut, avoidedByPrices, under, departure) <
           std::tie(other.broken, other.band, other.avoidedByItems, other.stepsOut, other.avoidedByPrices, other.under,
                    other.departure);
  }
  bool perfect() const {
    return broken == 0 && avoidedByItems == 0 && stepsOut == 0 && avoidedByPrices == 0 && under == 0;
  }
};

float TurnBetween(float a, float b) {
  const float turn = std::fmod(std::abs(a - b), 360.0f);
  return std::min(turn, 360.0f - turn);
}

// How far a ring departs from the given one: the change of its size and
// shape, and its items' mean turn from their given places.
struct Departure {
  float reshaping = 0.0f;
  float turn = 0.0f;
};
Departure DepartureFrom(const MenuRing& given, const MenuRing& ring) {
  const std::size_t count = std::min(ring.angles.size(), given.angles.size());
  Departure departure;
  for (std::size_t i = 0; i < count; ++i) departure.turn += TurnBetween(ring.angles[i], given.angles[i]);
  if (count > 0) departure.turn /= static_cast<float>(count);
  const bool reshaped =
      count > 1 && TurnBetween(ring.angles[1] - ring.angles[0], given.angles[1] - given.angles[0]) > 1e-3f;
  departure.reshaping = std::abs(ring.factor - given.factor) * kFactorWeight + (reshaped ? kShapeWeight : 0.0f);
  return departure;
}

// The ring the shape makes of the given one, in the ring's own storage.
void ShapeRing(const MenuRing& given, const Shape& shape, MenuRing& ring) {
  const std::size_t count = given.angles.size();
  ring.factor = shape.factor;
  ring.angles.resize(count);
  if (shape.span == 0.0f) {
    for (std::size_t i = 0; i < count; ++i) ring.angles[i] = given.angles[i] + shape.degrees;
    return;
  }
  const float step = count > 1 ? shape.span / static_cast<float>(count - 1) : 0.0f;
  const float start = count > 1 ? shape.degrees - shape.span * 0.5f : shape.degrees;
  for (std::size_t i = 0; i < count; ++i) ring.angles[i] = start + static_cast<float>(i) * step;
}

// Every ring the items may take, nearest the given one first. The given
// ring turned, at either radius its rules know, stays as near as the given
// one; an arc is further for every step of its widening and reshaping.
std::vector<Candidate> Candidates(const MenuRing& given) {
  std::vector<Candidate> candidates;
  MenuRing ring;
  const auto add = [&](const Shape& shape) {
    ShapeRing(given, shape, ring);
    const Departure departure = DepartureFrom(given, ring);
    const int band = shape.span == 0.0f ? 0 : static_cast<int>(std::lround(departure.reshaping / kShapeWeight));
    candidates.push_back({shape, departure.reshaping + departure.turn, band});
  };
  for (int turn = 0; turn < kTurns; ++turn) {
    const float degrees = static_cast<float>(turn) * kTurnStep;
    for (const float factor : kWholeRingFactors) add({degrees, factor, 0.0f});
    for (const float span : kArcSpans)
      for (const float factor : kArcFactors) add({degrees, factor, span});
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.band, a.departure) < std::tie(b.band, b.departure);
  });
  return candidates;
}

struct Judged {
  Score score;
  std::vector<MenuPoint> priceOffsets;
  // Every icon, mark and price as it stands.
  std::vector<MenuBox> shown;
};

// The number of boxes to avoid that any of the pieces covers.
int Covered(const std::vector<MenuBox>& avoid, const std::vector<MenuBox>& pieces) {
  return static_cast<int>(std::count_if(avoid.begin(), avoid.end(), [&pieces](const MenuBox& box) {
    return std::any_of(pieces.begin(), pieces.end(), [&box](const MenuBox& piece) { return piece.overlaps(box); });
  }));
}

Judged Judge(MenuPoint centre, float radius, const MenuRing& ring, const Candidate& candidate,
             const std::vector<MenuRingItem>& items, const std::vector<MenuBox>& keepOut,
             const std::vector<MenuBox>& avoid) {
  const std::vector<MenuRingPiece> pieces = MenuRingPieces(centre, radius, ring, items);
  Judged judged;
  Score& score = judged.score;
  score.band = candidate.band;
  score.departure = candidate.departure;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    for (const MenuBox& box : keepOut) score.broken += pieces[i].box.overlaps(box);
    for (std::size_t j = i + 1; j < pieces.size(); ++j)
      score.broken += pieces[i].item != pieces[j].item && pieces[i].box.overlaps(pieces[j].box);
    judged.shown.push_back(pieces[i].box);
  }
  score.avoidedByItems = Covered(avoid, judged.shown);
  MenuPrices prices = PlaceMenuPrices(centre, radius, ring, items, pieces, keepOut, avoid);
  score.broken += prices.unplaced;
  score.stepsOut = prices.stepsOut;
  score.avoidedByPrices = Covered(avoid, prices.boxes);
  score.under = prices.under;
  judged.priceOffsets = std::move(prices.offsets);
  judged.shown.insert(judged.shown.end(), prices.boxes.begin(), prices.boxes.end());
  return judged;
}

}  // namespace

std::vector<MenuRingPiece> MenuRingPieces(MenuPoint centre, float radius, const MenuRing& ring,
                                          const std::vector<MenuRingItem>& items) {
  std::vector<MenuRingPiece> pieces;
  for (std::size_t i = 0; i < ring.angles.size(); ++i) {
    const MenuPoint at = PointOnMenuRing(centre.x, centre.y, ring.angles[i], radius * ring.factor);
    const int item = static_cast<int>(i);
    pieces.push_back({MenuBox::Around(at, KpTowerMenu::kItemHitRadius, KpTowerMenu::kItemHitRadius), item});
    const int marks = i < items.size() ? items[i].marks : 0;
    for (int mark = 0; mark < marks; ++mark) {
      const MenuPoint offset = AbilityMarkOffset(mark, marks);
      pieces.push_back({MenuBox::Around({at.x + offset.x, at.y + offset.y}, kAbilityMarkHalf, kAbilityMarkHalf), item});
    }
  }
  return pieces;
}

// The given ring first; the others come nearest first, so the search ends
// at the first that breaks nothing and covers nothing to avoid, or once a
// ring that breaks nothing has been found and the rest are further away.
MenuLayout ClearestMenuLayout(MenuPoint centre, float radius, const MenuRing& given,
                              const std::vector<MenuRingItem>& items, const std::vector<MenuBox>& keepOut,
                              const std::vector<MenuBox>& avoid) {
  Judged best = Judge(centre, radius, given, {}, items, keepOut, avoid);
  MenuRing bestRing = given;
  if (!best.score.perfect()) {
    MenuRing ring;
    for (const Candidate& candidate : Candidates(given)) {
      if (best.score.broken == 0 && candidate.band > best.score.band) break;
      ShapeRing(given, candidate.shape, ring);
      Judged judged = Judge(centre, radius, ring, candidate, items, keepOut, avoid);
      if (!(judged.score < best.score)) continue;
      best = std::move(judged);
      bestRing = ring;
      if (best.score.perfect()) break;
    }
  }
  MenuLayout layout{std::move(bestRing), std::move(best.priceOffsets), {}};
  for (std::size_t i = 0; i < best.shown.size(); ++i) {
    const MenuBox& box = best.shown[i];
    const MenuBox fromCentre{box.left - centre.x, box.top - centre.y, box.right - centre.x, box.bottom - centre.y};
    layout.footprint = i == 0 ? fromCentre : layout.footprint.joined(fromCentre);
  }
  return layout;
}
