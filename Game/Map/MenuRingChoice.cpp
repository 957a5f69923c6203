#include "Game/Map/MenuRingChoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace {

// The directions a ring may spread its items over, every 5 degrees from
// straight down.
constexpr int kDirections = 72;
constexpr float kDirectionStep = 360.0f / static_cast<float>(kDirections);
// Farther from the centre than any item, mark or price of the widest ring.
constexpr float kReach = 400.0f;

float DirectionAngle(int direction) { return static_cast<float>(direction) * kDirectionStep; }

float Normalised(float degrees) {
  const float turned = std::fmod(degrees, 360.0f);
  return turned < 0.0f ? turned + 360.0f : turned;
}

MenuBox Moved(const MenuBox& box, MenuPoint by) {
  return {box.left + by.x, box.top + by.y, box.right + by.x, box.bottom + by.y};
}

bool AnyMeet(const std::vector<MenuBox>& pieces, const std::vector<MenuBox>& boxes) {
  return std::any_of(pieces.begin(), pieces.end(), [&boxes](const MenuBox& piece) {
    return std::any_of(boxes.begin(), boxes.end(), [&piece](const MenuBox& box) { return piece.overlaps(box); });
  });
}

// An item's icon, ability marks and price plate at an angle of the ring,
// where its price stands from its icon, and whether all of them keep off
// the boxes they were placed among.
struct PlacedItem {
  std::vector<MenuBox> pieces;
  MenuPoint priceOffset;
  bool clear = true;
};

// The price at the first lean that keeps its plate off the boxes, else at
// the first it may take.
PlacedItem PlaceItem(MenuPoint centre, float radius, float angle, const MenuRingItem& item,
                     const std::vector<MenuBox>& boxes) {
  const MenuPoint at = PointOnMenuRing(centre.x, centre.y, angle, radius);
  PlacedItem placed;
  placed.pieces.push_back(MenuBox::Around(at, item.iconHalf.x, item.iconHalf.y));
  const int marks = static_cast<int>(item.markHalves.size());
  for (int mark = 0; mark < marks; ++mark) {
    const MenuPoint offset = AbilityMarkOffset(mark, marks, angle);
    const MenuPoint half = item.markHalves[static_cast<std::size_t>(mark)];
    placed.pieces.push_back(MenuBox::Around({at.x + offset.x, at.y + offset.y}, half.x, half.y));
  }
  placed.clear = !AnyMeet(placed.pieces, boxes);
  if (item.price.glyphs.empty()) return placed;
  const MenuBox plate = PricePlate(item.price);
  std::optional<MenuPoint> first;
  for (const float lean : kPriceLeans) {
    const std::optional<MenuPoint> offset = PriceOffset(item.price, item.iconHalf, angle, lean);
    if (!offset) continue;
    if (!first) first = offset;
    const MenuBox placedPlate = Moved(plate, {at.x + offset->x, at.y + offset->y});
    if (AnyMeet({placedPlate}, boxes)) continue;
    placed.priceOffset = *offset;
    placed.pieces.push_back(placedPlate);
    return placed;
  }
  placed.clear = false;
  placed.priceOffset = first.value_or(MenuPoint{});
  placed.pieces.push_back(Moved(plate, {at.x + placed.priceOffset.x, at.y + placed.priceOffset.y}));
  return placed;
}

// Each item in turn among the keep-out boxes and the items before it.
std::vector<PlacedItem> PlaceRing(MenuPoint centre, const MenuRing& ring, const std::vector<MenuRingItem>& items,
                                  const std::vector<MenuBox>& keepOut) {
  std::vector<PlacedItem> placed;
  std::vector<MenuBox> taken = keepOut;
  for (std::size_t i = 0; i < items.size(); ++i) {
    placed.push_back(PlaceItem(centre, ring.radius, ring.angles[i], items[i], taken));
    taken.insert(taken.end(), placed.back().pieces.begin(), placed.back().pieces.end());
  }
  return placed;
}

bool AllClear(const std::vector<PlacedItem>& placed) {
  return std::all_of(placed.begin(), placed.end(), [](const PlacedItem& item) { return item.clear; });
}

// The direction after the longest stretch of blocked ones, where a ring
// without a sale starts; 0 when none is blocked.
int AfterLongestBlock(const std::array<bool, kDirections>& clear) {
  int best = 0;
  int longest = 0;
  for (int start = 0; start < kDirections; ++start) {
    if (clear[static_cast<std::size_t>(start)]) continue;
    int length = 0;
    while (length < kDirections && !clear[static_cast<std::size_t>((start + length) % kDirections)]) ++length;
    if (length > longest) {
      longest = length;
      best = (start + length) % kDirections;
    }
  }
  return best;
}

// The directions a ring may take at a radius: the sale's, straight down or
// the clear one nearest it, and, in order round the ring from the sale (or
// from the end of the longest blocked stretch, for a ring without one),
// those where every other item keeps clear of the keep-out boxes and the
// sale; the other items in the order of their given angles from there.
struct Directions {
  MenuRing ring;
  std::vector<MenuBox> obstacles;
  std::vector<int> walk;
  std::vector<std::size_t> others;
};

Directions DirectionsAt(MenuPoint centre, float radius, const MenuRing& given, std::optional<std::size_t> sale,
                        const std::vector<MenuRingItem>& items, const std::vector<MenuBox>& keepOut) {
  Directions directions{{given.angles, radius}, keepOut, {}, {}};
  for (std::size_t i = 0; i < items.size(); ++i)
    if (i != sale) directions.others.push_back(i);
  int start = 0;
  if (sale) {
    for (int turn = 0; turn <= kDirections; ++turn) {
      start = (turn % 2 == 0 ? turn / 2 : kDirections - (turn + 1) / 2) % kDirections;
      if (PlaceItem(centre, radius, DirectionAngle(start), items[*sale], keepOut).clear) break;
    }
    directions.ring.angles[*sale] = DirectionAngle(start);
    const PlacedItem placed = PlaceItem(centre, radius, DirectionAngle(start), items[*sale], keepOut);
    directions.obstacles.insert(directions.obstacles.end(), placed.pieces.begin(), placed.pieces.end());
  }
  std::array<bool, kDirections> clear{};
  for (int direction = 0; direction < kDirections; ++direction)
    clear[static_cast<std::size_t>(direction)] =
        std::all_of(directions.others.begin(), directions.others.end(), [&](std::size_t i) {
          return PlaceItem(centre, radius, DirectionAngle(direction), items[i], directions.obstacles).clear;
        });
  if (!sale) start = AfterLongestBlock(clear);
  for (int step = 0; step < kDirections; ++step) {
    const int direction = (start + step) % kDirections;
    if (clear[static_cast<std::size_t>(direction)]) directions.walk.push_back(direction);
  }
  const float from = DirectionAngle(start);
  std::stable_sort(directions.others.begin(), directions.others.end(), [&](std::size_t a, std::size_t b) {
    return Normalised(given.angles[a] - from) < Normalised(given.angles[b] - from);
  });
  return directions;
}

// The other items evenly over the clear directions.
MenuRing SpreadEvenly(const Directions& directions) {
  MenuRing ring = directions.ring;
  const std::vector<int>& walk = directions.walk;
  const std::size_t count = directions.others.size();
  if (walk.empty() || count == 0) return ring;
  const float share = static_cast<float>(walk.size()) / static_cast<float>(count);
  for (std::size_t k = 0; k < count; ++k) {
    const auto at = static_cast<std::size_t>((static_cast<float>(k) + 0.5f) * share);
    ring.angles[directions.others[k]] = DirectionAngle(walk[std::min(at, walk.size() - 1)]);
  }
  return ring;
}

// Each other item at the first clear direction, after the one before it,
// where it keeps clear of the items placed before it too.
MenuRing PackedInTurn(MenuPoint centre, const Directions& directions, const std::vector<MenuRingItem>& items) {
  MenuRing ring = directions.ring;
  std::vector<MenuBox> taken = directions.obstacles;
  std::size_t next = 0;
  for (const std::size_t item : directions.others) {
    for (; next < directions.walk.size(); ++next) {
      const float angle = DirectionAngle(directions.walk[next]);
      const PlacedItem placed = PlaceItem(centre, ring.radius, angle, items[item], taken);
      if (!placed.clear) continue;
      ring.angles[item] = angle;
      taken.insert(taken.end(), placed.pieces.begin(), placed.pieces.end());
      break;
    }
  }
  return ring;
}

}  // namespace

MenuLayout KeptClearLayout(MenuPoint centre, const MenuRing& given, std::optional<std::size_t> sale,
                           const std::vector<MenuRingItem>& items, const std::vector<MenuBox>& keepOut) {
  const MenuBox reach = MenuBox::Around(centre, kReach, kReach);
  std::vector<MenuBox> near;
  for (const MenuBox& box : keepOut)
    if (box.overlaps(reach)) near.push_back(box);
  MenuLayout layout{given, {}, {}};
  std::vector<PlacedItem> placed = PlaceRing(centre, layout.ring, items, near);
  for (const float widening : kRingWidenings) {
    if (AllClear(placed)) break;
    const Directions directions = DirectionsAt(centre, given.radius * widening, given, sale, items, near);
    layout.ring = SpreadEvenly(directions);
    placed = PlaceRing(centre, layout.ring, items, near);
    if (AllClear(placed)) break;
    layout.ring = PackedInTurn(centre, directions, items);
    placed = PlaceRing(centre, layout.ring, items, near);
  }
  if (!AllClear(placed)) {
    // Even the widest ring cannot keep its sale near straight down: it
    // takes its turn with the others.
    const float widest = given.radius * kRingWidenings[std::size(kRingWidenings) - 1];
    layout.ring = PackedInTurn(centre, DirectionsAt(centre, widest, given, std::nullopt, items, near), items);
    placed = PlaceRing(centre, layout.ring, items, near);
  }
  bool first = true;
  for (const PlacedItem& item : placed) {
    layout.priceOffsets.push_back(item.priceOffset);
    for (const MenuBox& piece : item.pieces) {
      const MenuBox fromCentre = Moved(piece, {-centre.x, -centre.y});
      layout.footprint = first ? fromCentre : layout.footprint.joined(fromCentre);
      first = false;
    }
  }
  return layout;
}
