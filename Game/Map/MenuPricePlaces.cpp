#include "Game/Map/MenuPricePlaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

#include "Game/Map/KpTowerMenu.h"

namespace {

// Between a price and what it keeps clear of.
constexpr float kLabelGap = 2.0f;
// A press this near the ring's centre means its spot or tower, and closes
// the menu: a price there would take the press and buy instead.
constexpr float kCentreReach = 40.0f;
// Touching the icon, then a price's height further out: a price any further
// is read as nobody's.
constexpr int kPriceSteps = 2;

// A side of the icon a price may stand on, best first: above it, beside it
// away from the ring's centre, beside it towards the centre, under it. Along
// the side the price slides from the middle by these shares of the way it
// may go while half of it, or half the icon's side, still faces the icon.
struct Side {
  float normalX;
  float normalY;
  bool under;
};
constexpr Side kSides[] = {{0.0f, -1.0f, false}, {1.0f, 0.0f, false}, {-1.0f, 0.0f, false}, {0.0f, 1.0f, true}};
constexpr float kSlides[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f};

// A price's place from its icon: on that side, as near as keeps it clear of
// the icon and step times its own height further, slid along the side; the
// side's x turned away from the ring's centre.
MenuPoint PriceOffset(const Side& side, float outward, float slide, MenuPoint half, int step) {
  const float reachX = KpTowerMenu::kItemHitRadius + kLabelGap + half.x + static_cast<float>(step) * 2.0f * half.y;
  const float reachY = KpTowerMenu::kItemHitRadius + kLabelGap + half.y + static_cast<float>(step) * 2.0f * half.y;
  if (side.normalX != 0.0f)
    return {side.normalX * outward * reachX, slide * std::max(half.y, KpTowerMenu::kItemHitRadius)};
  return {slide * outward * std::max(half.x, KpTowerMenu::kItemHitRadius), side.normalY * reachY};
}

bool ClearOf(const MenuBox& box, const std::vector<MenuBox>& boxes) {
  return std::none_of(boxes.begin(), boxes.end(), [&box](const MenuBox& other) { return box.overlaps(other); });
}

struct Place {
  MenuPoint offset;
  MenuBox box;
  // Steps out from touching the icon.
  int step = 0;
  bool onAvoided = false;
  bool under = false;
};

struct Price {
  std::size_t item = 0;
  MenuPoint half;
  std::vector<Place> places;
};

}  // namespace

MenuPrices PlaceMenuPrices(MenuPoint centre, float radius, const MenuRing& ring, const std::vector<MenuRingItem>& items,
                           const std::vector<MenuRingPiece>& pieces, const std::vector<MenuBox>& keepOut,
                           const std::vector<MenuBox>& avoid) {
  const std::size_t count = std::min(items.size(), ring.angles.size());
  std::vector<MenuPoint> icons;
  std::vector<MenuBox> iconBoxes;
  for (std::size_t i = 0; i < count; ++i) {
    icons.push_back(PointOnMenuRing(centre.x, centre.y, ring.angles[i], radius * ring.factor));
    iconBoxes.push_back(MenuBox::Around(icons.back(), KpTowerMenu::kItemHitRadius, KpTowerMenu::kItemHitRadius));
  }
  std::vector<MenuBox> taken = keepOut;
  for (const MenuRingPiece& piece : pieces) taken.push_back(piece.box);
  taken.push_back(MenuBox::Around(centre, kCentreReach, kCentreReach));
  // A price nearer another icon than its own would be read as that one's.
  const auto nearestIsOwn = [&iconBoxes](const MenuBox& box, std::size_t own) {
    const float gap = box.gapTo(iconBoxes[own]);
    for (std::size_t other = 0; other < iconBoxes.size(); ++other)
      if (other != own && box.gapTo(iconBoxes[other]) <= gap) return false;
    return true;
  };

  std::vector<Price> prices;
  for (std::size_t i = 0; i < count; ++i) {
    if (!items[i].priceHalfSize) continue;
    Price price{i, *items[i].priceHalfSize, {}};
    const float outward = icons[i].x >= centre.x ? 1.0f : -1.0f;
    for (int step = 0; step < kPriceSteps; ++step) {
      for (const Side& side : kSides) {
        for (const float slide : kSlides) {
          const MenuPoint offset = PriceOffset(side, outward, slide, price.half, step);
          const MenuBox box =
              MenuBox::Around({icons[i].x + offset.x, icons[i].y + offset.y}, price.half.x, price.half.y);
          if (!ClearOf(box, taken) || !nearestIsOwn(box, i)) continue;
          price.places.push_back({offset, box, step, !ClearOf(box, avoid), side.under});
        }
      }
    }
    // The places touching the icon first; among those as near, the ones off
    // the boxes to avoid, then those above or beside the icon.
    std::stable_sort(price.places.begin(), price.places.end(), [](const Place& a, const Place& b) {
      return std::tie(a.step, a.onAvoided, a.under) < std::tie(b.step, b.onAvoided, b.under);
    });
    prices.push_back(std::move(price));
  }
  // The prices with the fewest places go first, so that a price with room to
  // spare never takes the only place another has.
  std::stable_sort(prices.begin(), prices.end(),
                   [](const Price& a, const Price& b) { return a.places.size() < b.places.size(); });

  MenuPrices placed;
  placed.offsets.assign(items.size(), {});
  for (const Price& price : prices) {
    const auto free = std::find_if(price.places.begin(), price.places.end(),
                                   [&placed](const Place& place) { return ClearOf(place.box, placed.boxes); });
    if (free != price.places.end()) {
      placed.offsets[price.item] = free->offset;
      placed.boxes.push_back(free->box);
      placed.stepsOut += free->step > 0 ? 1 : 0;
      placed.under += free->under ? 1 : 0;
      continue;
    }
    ++placed.unplaced;
    const MenuPoint above = PriceOffset(kSides[0], 1.0f, 0.0f, price.half, 0);
    placed.offsets[price.item] = above;
    placed.boxes.push_back(
        MenuBox::Around({icons[price.item].x + above.x, icons[price.item].y + above.y}, price.half.x, price.half.y));
  }
  return placed;
}
