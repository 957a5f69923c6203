#include "Game/Map/MenuRingChoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <numeric>

namespace {

// A press this near the ring's centre means its spot or tower, and closes
// the menu: a price there would take the press and buy instead.
constexpr float kCentreReach = 40.0f;
// Rings turn, and arcs start and step, by whole steps of this many degrees.
constexpr int kAngleStep = 5;
constexpr int kDegrees = 360;
// Arcs step by the grid's steps up to this much wider than the narrowest,
// then by coarser ones.
constexpr int kFineArcSteps = 25;
constexpr int kCoarseArcStep = 15;
// Room for the rings of a menu of a few items.
constexpr std::size_t kMostRings = 2400;
// A ring that must clear its own tower widens by steps of this much, to at
// most this many times its radius.
constexpr float kWidening = 8.0f;
constexpr float kWidestFactor = 2.4f;
// A distance that clears one piece may put another over what it clears;
// a few passes settle it.
constexpr int kSettlingPasses = 4;

// The rings' angles stay within a few turns of 0.
int Normalised(int degrees) {
  while (degrees >= kDegrees) degrees -= kDegrees;
  while (degrees < 0) degrees += kDegrees;
  return degrees;
}

int TurnBetween(int a, int b) {
  const int turn = Normalised(a - b);
  return std::min(turn, kDegrees - turn);
}

bool OverlapsAny(const MenuBox& box, const std::vector<MenuBox>& boxes) {
  return std::any_of(boxes.begin(), boxes.end(), [&box](const MenuBox& other) { return box.overlaps(other); });
}

int CountOverlapped(const std::vector<MenuBox>& boxes, const MenuBox* pieces, std::size_t count) {
  int covered = 0;
  for (const MenuBox& box : boxes)
    for (std::size_t i = 0; i < count; ++i)
      if (pieces[i].overlaps(box)) {
        ++covered;
        break;
      }
  return covered;
}

MenuBox Moved(const MenuBox& box, MenuPoint by) {
  return {box.left + by.x, box.top + by.y, box.right + by.x, box.bottom + by.y};
}

// Whether a glyph of the price drawn at the point covers the box: the box
// of them all first, which most boxes miss.
bool PriceCovers(const MenuPriceShape& price, MenuPoint at, const MenuBox& box) {
  if (!Moved(price.whole, at).overlaps(box)) return false;
  return std::any_of(price.glyphs.begin(), price.glyphs.end(),
                     [&](const MenuBox& glyph) { return Moved(glyph, at).overlaps(box); });
}

bool PriceCoversAny(const MenuPriceShape& price, MenuPoint at, const MenuBox* boxes, std::size_t count) {
  return std::any_of(boxes, boxes + count, [&](const MenuBox& box) { return PriceCovers(price, at, box); });
}

// Whether the glyphs of two prices, each drawn at its point, meet.
bool PricesMeet(const MenuPriceShape& a, MenuPoint atA, const MenuPriceShape& b, MenuPoint atB) {
  if (!Moved(a.whole, atA).overlaps(Moved(b.whole, atB))) return false;
  return std::any_of(a.glyphs.begin(), a.glyphs.end(),
                     [&](const MenuBox& glyph) { return PriceCovers(b, atB, Moved(glyph, atA)); });
}

// The distances along a ray at which a box that moves out along it overlaps
// a fixed box: start at from, the ray's unit step, the moving box's halves.
struct Span {
  float from;
  float to;
};
Span OverlapAlongRay(MenuPoint start, MenuPoint step, MenuPoint half, const MenuBox& fixed) {
  Span span{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  const auto slab = [&span](float origin, float direction, float low, float high) {
    if (std::abs(direction) < 1e-6f) {
      if (origin <= low || origin >= high) span = {1.0f, 0.0f};
      return;
    }
    float a = (low - origin) / direction;
    float b = (high - origin) / direction;
    if (a > b) std::swap(a, b);
    span.from = std::max(span.from, a);
    span.to = std::min(span.to, b);
  };
  slab(start.x, step.x, fixed.left - half.x, fixed.right + half.x);
  slab(start.y, step.y, fixed.top - half.y, fixed.bottom + half.y);
  return span;
}

// An icon or mark of an item, from the icon's centre.
struct Part {
  MenuPoint offset;
  MenuPoint half;
};

// The way from the centre at each whole angle, as the menu turns angles into
// points.
const std::array<MenuPoint, 360>& Directions() {
  static const std::array<MenuPoint, 360> directions = [] {
    std::array<MenuPoint, 360> made{};
    for (int angle = 0; angle < 360; ++angle)
      made[static_cast<std::size_t>(angle)] = PointOnMenuRing(0.0f, 0.0f, static_cast<float>(angle), 1.0f);
    return made;
  }();
  return directions;
}

// Whether an item at each whole angle shows its marks above its icon.
const std::array<bool, 360>& MarksAbove() {
  static const std::array<bool, 360> above = [] {
    std::array<bool, 360> made{};
    for (int angle = 0; angle < 360; ++angle)
      made[static_cast<std::size_t>(angle)] = AbilityMarksAbove(static_cast<float>(angle));
    return made;
  }();
  return above;
}

// An item at a whole angle on a ring of one radius, judged alone against
// what the menu stands among.
struct Standing {
  int stamp = 0;
  MenuPoint icon;
  // Its icon and marks, in the search's pool of boxes.
  std::uint32_t firstPiece = 0;
  std::uint32_t pieces = 0;
  // Its icon or a mark covers a keep-out box or its own tower.
  bool blocked = false;
  std::uint8_t neighbours = 0;
  // The leans its price may take, best first, and each lean's place and the
  // neighbours its price covers there.
  std::uint8_t places = 0;
  std::array<std::uint8_t, kPriceLeans.size()> order{};
  std::array<MenuPoint, kPriceLeans.size()> offsets{};
  std::array<std::uint8_t, kPriceLeans.size()> priceNeighbours{};
};

// What a ring breaks and covers, and how far it departs from the given one:
// the sum of its items' turns from their given places.
struct Score {
  int broken = 0;
  int neighbours = 0;
  int departure = 0;
  // The first break found was two items' icons or marks on one another.
  bool itemsMeet = false;

  bool operator<(const Score& other) const {
    if (broken != other.broken) return broken < other.broken;
    if (neighbours != other.neighbours) return neighbours < other.neighbours;
    return departure < other.departure;
  }
  bool perfect() const { return broken == 0 && neighbours == 0; }
};

class RingSearch {
 public:
  RingSearch(MenuPoint centre, const std::vector<MenuRingItem>& items, const MenuSurroundings& around)
      : centre_(centre),
        items_(items),
        around_(around),
        standingAt_(items.size() * kDegrees, kNone),
        priceOffsetsAt_(items.size() * kDegrees, kNone) {
    const MenuBox reach = MenuBox::Around(centre, kReachLimit, kReachLimit);
    for (const MenuBox& box : around.neighbours)
      if (box.overlaps(reach)) neighbours_.push_back(box);
    for (const MenuBox& box : around.keepOut)
      if (box.overlaps(reach)) keepOut_.push_back(box);
    centreBox_ = MenuBox::Around(centre, kCentreReach, kCentreReach);
    for (const MenuRingItem& item : items) {
      std::array<std::vector<Part>, 2>& halves = parts_.emplace_back();
      // Angles 180 and 0: an item above the centre and one below it.
      for (const int angle : {180, 0}) {
        std::vector<Part>& parts = halves[angle == 0 ? 1 : 0];
        parts.push_back({{0.0f, 0.0f}, item.iconHalf});
        const int marks = static_cast<int>(item.markHalves.size());
        for (int mark = 0; mark < marks; ++mark)
          parts.push_back({AbilityMarkOffset(mark, marks, static_cast<float>(angle)),
                           item.markHalves[static_cast<std::size_t>(mark)]});
      }
      float reach = std::max(item.iconHalf.x, item.iconHalf.y);
      for (const MenuPoint& half : item.markHalves)
        reach = std::max(reach, kAbilityMarkDistance + std::max(half.x, half.y));
      reaches_.push_back(reach);
      // A price stands at most its own size and the widest gap past the
      // icon's edge.
      const MenuBox& price = item.price.whole;
      const float priceSize = std::max(price.right - price.left, price.bottom - price.top);
      itemReaches_.push_back(std::max(reach, std::max(item.iconHalf.x, item.iconHalf.y) + priceSize + kPriceMostGap));
    }
  }

  void setRadius(float distance) {
    if (distance == distance_) return;
    distance_ = distance;
    ++stamp_;
    piecePool_.clear();
  }
  float distance() const { return distance_; }

  // The least distance from the centre, from plain on, at which the item's
  // icon and marks at that angle clear the menu's own tower.
  float clearingDistance(std::size_t item, int angle, float plain) const {
    if (!around_.ownTower) return plain;
    const MenuPoint& step = directionAt(angle);
    float distance = plain;
    for (int pass = 0; pass < kSettlingPasses; ++pass) {
      const float before = distance;
      for (const Part& part : partsAt(item, angle)) {
        const Span span =
            OverlapAlongRay({centre_.x + part.offset.x, centre_.y + part.offset.y}, step, part.half, *around_.ownTower);
        if (span.from < span.to && distance > span.from && distance < span.to) distance = span.to;
      }
      if (distance == before) break;
    }
    return distance;
  }

  // The least distance from the centre, from the given one on, at which no
  // icon or mark of one item stands on another item's, the items at those
  // angles.
  float separatingDistance(const std::vector<int>& angles, float from) {
    const std::size_t count = items_.size();
    float distance = from;
    for (int pass = 0; pass < kSettlingPasses; ++pass) {
      const float before = distance;
      for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
          for (const Part& a : partsAt(i, Normalised(angles[i])))
            for (const Part& b : partsAt(j, Normalised(angles[j]))) {
              // Where a's box stands from b's as both move out with the ring.
              const MenuPoint& towardsA = directionAt(Normalised(angles[i]));
              const MenuPoint& towardsB = directionAt(Normalised(angles[j]));
              const MenuPoint start{a.offset.x - b.offset.x, a.offset.y - b.offset.y};
              const MenuPoint step{towardsA.x - towardsB.x, towardsA.y - towardsB.y};
              const MenuBox fixed = MenuBox::Around({0.0f, 0.0f}, b.half.x, b.half.y);
              const Span span = OverlapAlongRay(start, step, a.half, fixed);
              if (span.from < span.to && distance > span.from && distance < span.to) distance = span.to;
            }
      if (distance == before) break;
    }
    return distance;
  }

  // Whether two items draw the same icon and marks: the same pieces at any
  // angle.
  bool sameShape(std::size_t a, std::size_t b) const {
    const auto same = [](const std::vector<Part>& x, const std::vector<Part>& y) {
      return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const Part& p, const Part& q) {
        return p.offset.x == q.offset.x && p.offset.y == q.offset.y && p.half.x == q.half.x && p.half.y == q.half.y;
      });
    };
    return same(parts_[a][0], parts_[b][0]) && same(parts_[a][1], parts_[b][1]);
  }

  // The ring's score; with stopAtBreak, as soon as it breaks anything, and,
  // given a score to beat, as soon as it cannot: the neighbours its items
  // and prices cover, each price where it covers fewest, are already too
  // many.
  Score judge(const std::vector<int>& angles, int departure, bool stopAtBreak, std::vector<MenuPoint>* offsets,
              const Score* toBeat = nullptr) {
    Score score{0, 0, departure};
    const std::size_t count = items_.size();
    standingOf_.assign(count, nullptr);
    int fewest = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const Standing& standing = standingAt(i, angles[i]);
      standingOf_[i] = &standing;
      score.broken += standing.blocked ? 1 : 0;
      score.broken += !items_[i].price.glyphs.empty() && standing.places == 0 ? 1 : 0;
      score.neighbours += standing.neighbours;
      if (stopAtBreak && score.broken > 0) return score;
      fewest += standing.places > 0 ? standing.priceNeighbours[standing.order[0]] : 0;
    }
    if (toBeat && score.broken == 0 && !(Score{0, score.neighbours + fewest, departure} < *toBeat))
      return {0, score.neighbours + fewest, departure};
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t j = i + 1; j < count; ++j) {
        if (!mayMeet(i, j, reaches_[i] + reaches_[j])) continue;
        if (piecesMeet(*standingOf_[i], *standingOf_[j])) {
          score.itemsMeet = score.itemsMeet || score.broken == 0;
          ++score.broken;
          if (stopAtBreak) return score;
        }
      }
    placedPrices_.clear();
    if (offsets) offsets->assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
      const MenuRingItem& item = items_[i];
      if (item.price.glyphs.empty()) continue;
      const Standing& standing = *standingOf_[i];
      int chosen = -1;
      for (std::uint8_t p = 0; p < standing.places && chosen < 0; ++p) {
        const std::size_t lean = standing.order[p];
        const MenuPoint at{standing.icon.x + standing.offsets[lean].x, standing.icon.y + standing.offsets[lean].y};
        const bool meetsPlaced =
            std::any_of(placedPrices_.begin(), placedPrices_.end(), [&](const PlacedPrice& placed) {
              return PricesMeet(item.price, at, items_[placed.item].price, placed.at);
            });
        if (meetsPlaced || overOtherItems(item.price, at, i)) continue;
        placedPrices_.push_back({i, at});
        chosen = static_cast<int>(lean);
      }
      if (chosen < 0) {
        ++score.broken;
        if (stopAtBreak) return score;
        // Unplaced, it stands on its ray over what is there.
        chosen = standing.places > 0 ? standing.order[0] : 0;
      } else {
        score.neighbours += standing.priceNeighbours[static_cast<std::size_t>(chosen)];
      }
      if (offsets) (*offsets)[i] = standing.offsets[static_cast<std::size_t>(chosen)];
    }
    return score;
  }

 private:
  // Far enough from the centre to hold any ring with its marks and prices.
  static constexpr float kReachLimit = 600.0f;

  bool mayMeet(std::size_t a, std::size_t b, float reach) const {
    const MenuPoint& p = standingOf_[a]->icon;
    const MenuPoint& q = standingOf_[b]->icon;
    return std::abs(p.x - q.x) < reach && std::abs(p.y - q.y) < reach;
  }

  bool piecesMeet(const Standing& a, const Standing& b) const {
    for (std::uint32_t i = 0; i < a.pieces; ++i)
      for (std::uint32_t j = 0; j < b.pieces; ++j)
        if (piecePool_[a.firstPiece + i].overlaps(piecePool_[b.firstPiece + j])) return true;
    return false;
  }

  bool overOtherItems(const MenuPriceShape& price, MenuPoint at, std::size_t own) const {
    for (std::size_t other = 0; other < standingOf_.size(); ++other) {
      if (other == own) continue;
      const Standing& standing = *standingOf_[other];
      if (PriceCoversAny(price, at, piecePool_.data() + standing.firstPiece, standing.pieces)) return true;
    }
    return false;
  }

  static const MenuPoint& directionAt(int angle) { return Directions()[static_cast<std::size_t>(angle)]; }
  const std::vector<Part>& partsAt(std::size_t item, int angle) const {
    return parts_[item][MarksAbove()[static_cast<std::size_t>(angle)] ? 1 : 0];
  }

  // Where the item's price may stand from its icon at the angle, by each
  // lean: the same at every distance.
  using PriceOffsets = std::array<std::optional<MenuPoint>, kPriceLeans.size()>;
  const PriceOffsets& priceOffsets(std::size_t item, int angle) {
    std::uint32_t& index = priceOffsetsAt_[item * kDegrees + static_cast<std::size_t>(angle)];
    if (index == kNone) {
      index = static_cast<std::uint32_t>(priceOffsets_.size());
      PriceOffsets& offsets = priceOffsets_.emplace_back();
      for (std::size_t lean = 0; lean < kPriceLeans.size(); ++lean)
        offsets[lean] =
            PriceOffset(items_[item].price, items_[item].iconHalf, static_cast<float>(angle), kPriceLeans[lean]);
    }
    return priceOffsets_[index];
  }

  const Standing& standingAt(std::size_t item, int angle) {
    std::uint32_t& index = standingAt_[item * kDegrees + static_cast<std::size_t>(Normalised(angle))];
    if (index == kNone || standings_[index].stamp != stamp_) {
      if (index == kNone) {
        index = static_cast<std::uint32_t>(standings_.size());
        standings_.emplace_back();
      }
      judgeAlone(item, Normalised(angle), standings_[index]);
    }
    return standings_[index];
  }

  void judgeAlone(std::size_t index, int angle, Standing& standing) {
    const MenuRingItem& item = items_[index];
    standing = Standing{};
    standing.stamp = stamp_;
    const MenuPoint& direction = directionAt(angle);
    standing.icon = {centre_.x + direction.x * distance_, centre_.y + direction.y * distance_};
    // Only what lies within the item's reach, its price's included, can
    // meet it.
    const MenuBox near = MenuBox::Around(standing.icon, itemReaches_[index], itemReaches_[index]);
    const auto gather = [&near](const std::vector<MenuBox>& from, std::vector<MenuBox>& into) {
      into.clear();
      for (const MenuBox& box : from)
        if (box.overlaps(near)) into.push_back(box);
    };
    gather(keepOut_, nearKeepOut_);
    gather(neighbours_, nearNeighbours_);
    const bool towerNear = around_.ownTower && around_.ownTower->overlaps(near);
    standing.firstPiece = static_cast<std::uint32_t>(piecePool_.size());
    const std::vector<Part>& parts = partsAt(index, angle);
    standing.pieces = static_cast<std::uint32_t>(parts.size());
    for (const Part& part : parts) {
      const MenuBox box =
          MenuBox::Around({standing.icon.x + part.offset.x, standing.icon.y + part.offset.y}, part.half.x, part.half.y);
      piecePool_.push_back(box);
      standing.blocked =
          standing.blocked || OverlapsAny(box, nearKeepOut_) || (towerNear && box.overlaps(*around_.ownTower));
    }
    const MenuBox* pieces = piecePool_.data() + standing.firstPiece;
    standing.neighbours = static_cast<std::uint8_t>(CountOverlapped(nearNeighbours_, pieces, standing.pieces));
    if (item.price.glyphs.empty()) return;
    std::array<std::uint8_t, kPriceLeans.size()> usable{};
    std::uint8_t places = 0;
    const std::array<std::optional<MenuPoint>, kPriceLeans.size()>& offsets = priceOffsets(index, angle);
    for (std::size_t lean = 0; lean < kPriceLeans.size(); ++lean) {
      const std::optional<MenuPoint>& offset = offsets[lean];
      if (!offset) continue;
      const MenuPoint at{standing.icon.x + offset->x, standing.icon.y + offset->y};
      // Clear of its own marks too: the price reads apart from them.
      if (PriceCoversAny(item.price, at, nearKeepOut_.data(), nearKeepOut_.size()) ||
          (towerNear && PriceCovers(item.price, at, *around_.ownTower)) || PriceCovers(item.price, at, centreBox_) ||
          PriceCoversAny(item.price, at, pieces + 1, standing.pieces - 1))
        continue;
      standing.offsets[lean] = *offset;
      standing.priceNeighbours[lean] = static_cast<std::uint8_t>(
          std::count_if(nearNeighbours_.begin(), nearNeighbours_.end(),
                        [&](const MenuBox& box) { return PriceCovers(item.price, at, box); }));
      usable[places++] = static_cast<std::uint8_t>(lean);
    }
    // The leans nearest the ray first among those that cover fewest
    // neighbours.
    std::stable_sort(usable.begin(), usable.begin() + places, [&standing](std::uint8_t a, std::uint8_t b) {
      return standing.priceNeighbours[a] < standing.priceNeighbours[b];
    });
    standing.order = usable;
    standing.places = places;
  }

  MenuPoint centre_;
  const std::vector<MenuRingItem>& items_;
  const MenuSurroundings& around_;
  std::vector<MenuBox> neighbours_;
  std::vector<MenuBox> keepOut_;
  MenuBox centreBox_;
  std::vector<float> reaches_;
  // How far from its icon's centre an item's icon, marks and price reach.
  std::vector<float> itemReaches_;
  std::vector<MenuBox> nearKeepOut_;
  std::vector<MenuBox> nearNeighbours_;
  float distance_ = -1.0f;
  int stamp_ = 0;
  // Where each item's standing at each whole angle is kept; kNone until it
  // is judged first. Standings are judged where a ring needs them only.
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> standingAt_;
  std::deque<Standing> standings_;
  std::vector<std::uint32_t> priceOffsetsAt_;
  std::deque<PriceOffsets> priceOffsets_;
  std::vector<MenuBox> piecePool_;
  std::vector<const Standing*> standingOf_;
  // Each item's icon and marks from the icon's centre, with its marks below
  // the icon and above it.
  std::vector<std::array<std::vector<Part>, 2>> parts_;
  struct PlacedPrice {
    std::size_t item;
    MenuPoint at;
  };
  std::vector<PlacedPrice> placedPrices_;
};

// A ring the items may take: the given ring turned round the centre, or an
// arc of its own, its items in the given ring's order round it from one of
// them; how far it departs from the given ring, and the least widening at
// which it clears the menu's own tower.
constexpr int kUnknownDeparture = -1;
struct Candidate {
  std::int16_t start = 0;
  // 0 for the given ring turned by start degrees.
  std::int16_t step = 0;
  std::uint8_t first = 0;
  // Worked out when first needed.
  int departure = 0;
  // The steps of widening it is judged at.
  std::uint16_t widening = 0;
};

class Rings {
 public:
  explicit Rings(const MenuRing& given) {
    for (const float angle : given.angles) given_.push_back(static_cast<int>(std::lround(angle)));
    order_.resize(given_.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(),
                     [this](int a, int b) { return Normalised(given_[a]) < Normalised(given_[b]); });
  }

  std::size_t count() const { return given_.size(); }

  void anglesOf(const Candidate& candidate, std::vector<int>& angles) const {
    const std::size_t count = given_.size();
    angles.resize(count);
    if (candidate.step == 0) {
      for (std::size_t i = 0; i < count; ++i) angles[i] = given_[i] + candidate.start;
      return;
    }
    for (std::size_t k = 0; k < count; ++k)
      angles[static_cast<std::size_t>(order_[(candidate.first + k) % count])] =
          candidate.start + static_cast<int>(k) * candidate.step;
  }

  int departureOf(const std::vector<int>& angles) const {
    int departure = 0;
    for (std::size_t i = 0; i < angles.size(); ++i) departure += TurnBetween(angles[i], given_[i]);
    return departure;
  }

  // Every ring, the given one first, with the arcs whose items stand apart
  // by at least narrowest degrees: by every step a little wider, then by
  // coarser steps.
  std::vector<Candidate> all(int narrowest) const {
    std::vector<Candidate> candidates;
    candidates.reserve(kMostRings);
    const std::size_t count = given_.size();
    for (int turn = 0; turn < kDegrees; turn += kAngleStep)
      candidates.push_back(
          {static_cast<std::int16_t>(turn), 0, 0, static_cast<int>(count) * std::min(turn, kDegrees - turn), 0});
    if (count < 2) return candidates;
    const int widest = kDegrees / static_cast<int>(count);
    for (int step = narrowest; step <= widest; step += step < narrowest + kFineArcSteps ? kAngleStep : kCoarseArcStep)
      for (int start = 0; start < kDegrees; start += kAngleStep)
        for (std::size_t first = 0; first < count; ++first)
          candidates.push_back({static_cast<std::int16_t>(start), static_cast<std::int16_t>(step),
                                static_cast<std::uint8_t>(first), kUnknownDeparture, 0});
    return candidates;
  }

 private:
  std::vector<int> given_;
  std::vector<int> order_;
};

// The narrowest step of an arc, on the step grid: icons side by side at the
// plain radius.
int NarrowestArcStep(const std::vector<MenuRingItem>& items, float plain) {
  float half = 0.0f;
  for (const MenuRingItem& item : items) half = std::max({half, item.iconHalf.x, item.iconHalf.y});
  const float radians = 2.0f * std::asin(std::min(1.0f, half / plain));
  const int degrees = static_cast<int>(std::ceil(radians / kMenuDegreesToRadians));
  return std::max(kAngleStep, (degrees + kAngleStep - 1) / kAngleStep * kAngleStep);
}

}  // namespace

void AddItemPieces(MenuPoint centre, float distance, float angle, const MenuRingItem& item, int index,
                   std::vector<MenuRingPiece>& pieces) {
  const MenuPoint at = PointOnMenuRing(centre.x, centre.y, angle, distance);
  pieces.push_back({MenuBox::Around(at, item.iconHalf.x, item.iconHalf.y), index});
  const int marks = static_cast<int>(item.markHalves.size());
  for (int mark = 0; mark < marks; ++mark) {
    const MenuPoint offset = AbilityMarkOffset(mark, marks, angle);
    const MenuPoint half = item.markHalves[static_cast<std::size_t>(mark)];
    pieces.push_back({MenuBox::Around({at.x + offset.x, at.y + offset.y}, half.x, half.y), index});
  }
}

// Radius by radius from the menu's own, the first ring that breaks nothing
// wins: the first that covers no neighbour either, else the one that covers
// fewest and departs least. Each ring is judged at the least radius at which
// it clears the menu's own tower; a spot's menu keeps its radius.
MenuLayout ClearestMenuLayout(MenuPoint centre, float radius, const MenuRing& given,
                              const std::vector<MenuRingItem>& items, const MenuSurroundings& around) {
  const std::size_t count = std::min(items.size(), given.angles.size());
  const std::vector<MenuRingItem> shown(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count));
  const MenuRing ring{{given.angles.begin(), given.angles.begin() + static_cast<std::ptrdiff_t>(count)}, given.factor};
  RingSearch search(centre, shown, around);
  const Rings rings(ring);
  const float plain = radius * given.factor;
  const float widest = radius * std::max(kWidestFactor, given.factor);

  std::vector<int> angles;
  std::optional<Candidate> best;
  Score bestScore{std::numeric_limits<int>::max(), 0, 0};
  // The given ring where it clears everything as it is.
  bool givenClears = true;
  rings.anglesOf({0, 0, 0, 0, 0}, angles);
  for (std::size_t i = 0; i < count && givenClears; ++i)
    givenClears = search.clearingDistance(i, Normalised(angles[i]), plain) == plain;
  if (givenClears) {
    search.setRadius(plain);
    const Score score = search.judge(angles, 0, true, nullptr);
    if (score.perfect()) {
      best = Candidate{0, 0, 0, 0, 0};
      bestScore = score;
    }
  }

  // Else each ring at the first step of widening that clears its own tower,
  // the nearest first; a tower's ring whose items stand on one another there
  // is tried again where they stand apart.
  std::vector<Candidate> candidates;
  if (!best) {
    const std::size_t widenings = static_cast<std::size_t>((widest - plain) / kWidening) + 1;
    const auto widening = [plain, widenings](float distance) {
      return std::min(widenings, static_cast<std::size_t>(std::ceil((distance - plain) / kWidening - 1e-3f)));
    };
    const auto at = [plain](std::size_t step) { return plain + static_cast<float>(step) * kWidening; };
    candidates = rings.all(count > 0 ? NarrowestArcStep(shown, plain) : kAngleStep);
    // The steps of widening that clear the tower, for each item's shape and
    // angle, worked out when first needed; none for a spot's menu.
    std::vector<std::size_t> shapeOf(count);
    for (std::size_t i = 0; i < count; ++i) {
      shapeOf[i] = i;
      for (std::size_t j = 0; j < i && shapeOf[i] == i; ++j)
        if (search.sameShape(i, j)) shapeOf[i] = shapeOf[j];
    }
    constexpr std::uint16_t kUnknown = std::numeric_limits<std::uint16_t>::max();
    std::vector<std::uint16_t> clearing(around.ownTower ? count * kDegrees : 0, kUnknown);
    // The rings by their step, as in a counting sort; each step's rings tried
    // again after it.
    std::vector<std::size_t> firstOf(widenings + 2, 0);
    for (Candidate& candidate : candidates) {
      std::size_t step = 0;
      if (around.ownTower) {
        rings.anglesOf(candidate, angles);
        for (std::size_t i = 0; i < count; ++i) {
          const int angle = Normalised(angles[i]);
          std::uint16_t& clears = clearing[shapeOf[i] * kDegrees + static_cast<std::size_t>(angle)];
          if (clears == kUnknown)
            clears = static_cast<std::uint16_t>(widening(search.clearingDistance(i, angle, plain)));
          step = std::max<std::size_t>(step, clears);
        }
      }
      candidate.widening = static_cast<std::uint16_t>(step);
      ++firstOf[step + 1];
    }
    std::partial_sum(firstOf.begin(), firstOf.end(), firstOf.begin());
    std::vector<std::uint32_t> byStep(candidates.size());
    {
      std::vector<std::size_t> next(firstOf.begin(), firstOf.end() - 1);
      for (std::size_t c = 0; c < candidates.size(); ++c)
        byStep[next[candidates[c].widening]++] = static_cast<std::uint32_t>(c);
    }
    std::vector<std::vector<std::uint32_t>> triedAgain(widenings);
    for (std::size_t step = 0; step < widenings; ++step) {
      // A ring wider than one that breaks nothing is never taken.
      if (best && bestScore.broken == 0) break;
      search.setRadius(at(step));
      const auto judge = [&](std::uint32_t index) {
        Candidate& candidate = candidates[index];
        rings.anglesOf(candidate, angles);
        if (candidate.departure == kUnknownDeparture) candidate.departure = rings.departureOf(angles);
        if (best && bestScore.perfect() && candidate.departure >= bestScore.departure) return;
        const Score score = search.judge(angles, candidate.departure, true, nullptr, best ? &bestScore : nullptr);
        if (score.itemsMeet && around.ownTower) {
          const std::size_t apart = widening(search.separatingDistance(angles, at(step)));
          if (apart > step && apart < widenings) {
            candidate.widening = static_cast<std::uint16_t>(apart);
            triedAgain[apart].push_back(index);
          }
          return;
        }
        if (score.broken > 0 || !(score < bestScore)) return;
        best = candidate;
        bestScore = score;
      };
      for (std::size_t k = firstOf[step]; k < firstOf[step + 1]; ++k) judge(byStep[k]);
      for (const std::uint32_t index : triedAgain[step]) judge(index);
    }
  }
  if (!best) {
    // No ring keeps every rule: of the given ring's turns and the narrowest
    // arcs, the one that breaks fewest, at the radius where it clears its own
    // tower, or the widest the menu takes.
    const int narrowest = count > 0 ? NarrowestArcStep(shown, plain) : kAngleStep;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.widening < b.widening; });
    for (Candidate& candidate : candidates) {
      const float distance = plain + static_cast<float>(candidate.widening) * kWidening;
      if ((candidate.step != 0 && candidate.step != narrowest) || distance > widest) continue;
      search.setRadius(distance);
      rings.anglesOf(candidate, angles);
      if (candidate.departure == kUnknownDeparture) candidate.departure = rings.departureOf(angles);
      const Score score = search.judge(angles, candidate.departure, false, nullptr);
      if (best && !(score < bestScore)) continue;
      best = candidate;
      bestScore = score;
    }
  }

  MenuLayout layout;
  layout.priceOffsets.resize(items.size());
  if (!best) return layout;
  const float distance = plain + static_cast<float>(best->widening) * kWidening;
  search.setRadius(distance);
  rings.anglesOf(*best, angles);
  search.judge(angles, best->departure, false, &layout.priceOffsets);
  layout.priceOffsets.resize(items.size());
  layout.broken = bestScore.broken;
  layout.neighboursCovered = bestScore.neighbours;
  layout.ring.factor = distance / radius;
  // The given ring itself keeps its angles as its rules wrote them.
  layout.ring.angles = ring.angles;
  if (!(best->step == 0 && best->start == 0))
    for (std::size_t i = 0; i < count; ++i) layout.ring.angles[i] = static_cast<float>(Normalised(angles[i]));
  std::vector<MenuRingPiece> pieces;
  for (std::size_t i = 0; i < count; ++i)
    AddItemPieces(centre, distance, layout.ring.angles[i], shown[i], static_cast<int>(i), pieces);
  std::vector<MenuBox> covered;
  for (const MenuRingPiece& piece : pieces) covered.push_back(piece.box);
  for (std::size_t i = 0; i < count; ++i) {
    if (shown[i].price.glyphs.empty()) continue;
    const MenuPoint icon = PointOnMenuRing(centre.x, centre.y, layout.ring.angles[i], distance);
    covered.push_back(
        Moved(shown[i].price.whole, {icon.x + layout.priceOffsets[i].x, icon.y + layout.priceOffsets[i].y}));
  }
  for (std::size_t i = 0; i < covered.size(); ++i) {
    const MenuBox fromCentre = Moved(covered[i], {-centre.x, -centre.y});
    layout.footprint = i == 0 ? fromCentre : layout.footprint.joined(fromCentre);
  }
  return layout;
}
