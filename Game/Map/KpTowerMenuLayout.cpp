// Where the tower menu puts its items, marks and prices.

#include "Game/Map/KpTowerMenuLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/Format.h"
#include "Core/Base/TextConversion.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Map/AttributedString.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/MenuRingChoice.h"
#include "Game/Map/ShiftClear.h"
#include "Game/PriceLook.h"

namespace {

constexpr float kEdgeRadiusFactor = 1.3f;
constexpr float kTopEdge = 150.0f;
constexpr float kBottomEdge = 650.0f;
constexpr float kLeftEdge = 150.0f;
constexpr float kRightEdge = 874.0f;
constexpr float kMarkDistance = 35.0f;
// Between a price and what it keeps clear of.
constexpr float kLabelGap = 2.0f;
// The sides of its icon a price may stand on, best first, in degrees from
// straight up towards the side away from the menu's centre; each side tried
// touching the icon, then a step further out.
constexpr float kPriceDirections[] = {0.0f,    15.0f,  -15.0f,  30.0f,  -30.0f,  45.0f,  -45.0f,  60.0f,
                                      -60.0f,  75.0f,  -75.0f,  90.0f,  -90.0f,  105.0f, -105.0f, 120.0f,
                                      -120.0f, 135.0f, -135.0f, 150.0f, -150.0f, 165.0f, -165.0f, 180.0f};
constexpr int kPriceSteps = 4;
constexpr math::Point4 kSpotTooDear{1.0f, 0.0f, 0.0f, 1.0f};
// The lamplight gold of the tower's top badge.
constexpr math::Point4 kMaxedMark{1.0f, 0.84f, 0.42f, 1.0f};

struct Arc {
  float start;
  float end;
};

// The half circle that faces away from the edges the centre is near; a
// later rule wins, so a corner takes the side edge's.
Arc EdgeArc(float x, float y, Arc arc) {
  if (y < kTopEdge) arc = {270.0f, 450.0f};
  if (y > kBottomEdge) arc = {90.0f, 270.0f};
  if (x < kLeftEdge) arc = {0.0f, 180.0f};
  if (x > kRightEdge) arc = {180.0f, 360.0f};
  return arc;
}

// The four basic towers keep their places away from the edges: left, up,
// down and right.
bool FixedAngle(const KpProto* proto, float& angle) {
  if (!proto) return false;
  switch (proto->id) {
    case 10000: angle = 270.0f; return true;
    case 20000: angle = 180.0f; return true;
    case 30000: angle = 0.0f; return true;
    case 40000: angle = 90.0f; return true;
    default: return false;
  }
}

// The whole coins a tower item costs: a level-up its tier's cost.
int TowerItemPrice(const KpTowerMenu& menu, const KpMenuItem& item) {
  return static_cast<int>(menu.kind == KpTowerMenu::kLevelUp ? item.proto->tierCost : item.price);
}

constexpr std::pair<std::string_view, const char*> kAbilityKeys[] = {
    // clang-format off
    {"dot", "dot"},          {"aim", "aimed"},
    {"aimed", "aimed"},      {"splash", "splash"},
    {"fsplash", "firesplash"}, {"firesplash", "firesplash"},
    {"stun", "stun"},        {"boost", "towerBoost"},
    {"towerBoost", "towerBoost"}, {"gold", "goldIncome"},
    {"goldIncome", "goldIncome"}, {"tele", "teleportEnemy"},
    {"teleportEnemy", "teleportEnemy"}, {"air", "air"},
    {"star1", "stars1"},     {"stars1", "stars1"},
    {"star2", "stars2"},     {"stars2", "stars2"},
    // clang-format on
};

// A price's place from its icon on that side: as near as keeps it clear of
// the icon, and step times its own height further.
MenuPoint PriceOffset(float degrees, float halfWidth, float halfHeight, int step) {
  const float radians = degrees * kMenuDegreesToRadians;
  const float x = std::sin(radians);
  const float y = -std::cos(radians);
  const float clearX = std::abs(x) > 1e-3f ? (KpTowerMenu::kItemHitRadius + kLabelGap + halfWidth) / std::abs(x) : 1e9f;
  const float clearY =
      std::abs(y) > 1e-3f ? (KpTowerMenu::kItemHitRadius + kLabelGap + halfHeight) / std::abs(y) : 1e9f;
  const float distance = std::min(clearX, clearY) + static_cast<float>(step) * 2.0f * halfHeight;
  return {x * distance, y * distance};
}

}  // namespace

MenuBox MenuBox::Around(MenuPoint centre, float halfWidth, float halfHeight) {
  return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
}

bool MenuBox::overlaps(const MenuBox& other) const {
  return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
}

MenuBox MenuBox::joined(const MenuBox& other) const {
  return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
          std::max(bottom, other.bottom)};
}

MenuPoint PointOnMenuRing(float centreX, float centreY, float degrees, float distance) {
  const float radians = degrees * kMenuDegreesToRadians;
  return {centreX + std::sin(radians) * distance, centreY + std::cos(radians) * distance};
}

const char* AbilityIconKey(std::string_view addon) {
  for (const auto& [name, key] : kAbilityKeys)
    if (name == addon) return key;
  return nullptr;
}

int AbilityMarkCount(const KpProto& proto) {
  return static_cast<int>(std::count_if(proto.addons.begin(), proto.addons.end(),
                                        [](const std::string& addon) { return AbilityIconKey(addon) != nullptr; }));
}

MenuPoint AbilityMarkOffset(int index, int count) {
  const float gap = 180.0f / static_cast<float>(count + 1);
  return PointOnMenuRing(0.0f, 0.0f, 270.0f + gap + static_cast<float>(index) * gap, kMarkDistance);
}

bool KpTowerMenu::nearEdge() const {
  return centreY < kTopEdge || centreY > kBottomEdge || centreX < kLeftEdge || centreX > kRightEdge;
}

float KpTowerMenu::ringRadius() const {
  if (ringChosen) return radius * chosenFactor;
  return radius * (nearEdge() ? kEdgeRadiusFactor : 1.0f);
}

float KpTowerMenu::openScale() const {
  if (phase == kOpening) return phaseTime / kPhaseSeconds;
  if (phase == kClosing) return 1.0f - phaseTime / kPhaseSeconds;
  return 1.0f;
}

// Near the bottom or the right edge the order turns, once, so that the first
// item stands on the same side as at the top and left edges (left, or
// below); the arc follows the centre at every layout.
void KpTowerMenu::layOutItems(const std::vector<MenuBox>& keepOut, const std::vector<MenuBox>& avoid) {
  layOutOnArc();
  if (!ringChosen) {
    ringChosen = true;
    MenuRing given{{}, nearEdge() ? kEdgeRadiusFactor : 1.0f};
    std::vector<int> markCounts;
    for (const std::unique_ptr<KpMenuItem>& item : items) {
      given.angles.push_back(item->angle);
      markCounts.push_back(item->proto ? AbilityMarkCount(*item->proto) : 0);
    }
    MenuRing chosen = ClearestMenuRing({centreX, centreY}, radius, given, markCounts, keepOut, avoid);
    chosenAngles = std::move(chosen.angles);
    chosenFactor = chosen.factor;
  }
  if (chosenAngles.size() != items.size()) return;
  for (std::size_t i = 0; i < items.size(); ++i) items[i]->angle = chosenAngles[i];
}

void KpTowerMenu::layOutOnArc() {
  const bool edge = nearEdge();
  if (edge) {
    if (!edgeLayoutDone) {
      edgeLayoutDone = true;
      if (centreY > kTopEdge && centreX > kLeftEdge) std::reverse(items.begin(), items.end());
    }
    const Arc arc = EdgeArc(centreX, centreY, {arcStart, arcEnd});
    arcStart = arc.start;
    arcEnd = arc.end;
  }
  const int count = static_cast<int>(items.size());
  const int divisor = edge ? count - 1 : count;
  const float step = divisor != 0 ? (arcEnd - arcStart) / static_cast<float>(divisor) : 0.0f;
  for (int i = 0; i < count; ++i) {
    KpMenuItem& item = *items[static_cast<std::size_t>(i)];
    item.angle = arcStart + static_cast<float>(i) * step;
    if (!edge) FixedAngle(item.proto.get(), item.angle);
  }
}

MenuPoint KpTowerMenu::itemPlace(const KpMenuItem& item) const {
  return PointOnMenuRing(centreX, centreY, item.angle, ringRadius() * openScale());
}

MenuPoint KpTowerMenu::labelPlace(const KpMenuItem& item) const {
  const MenuPoint at = itemPlace(item);
  return {at.x + item.labelOffset.x, at.y + item.labelOffset.y};
}

// A tier that skips the tiers between says it buys them too: "$150 +II"
// beside "$60" for II alone.
std::optional<base::WString> KpTowerMenu::priceText(const KpMenuItem& item) const {
  if (item.id == kMaxedId && !item.proto) return LocalStrings::Instance()->getString(u"towerMenuMax");
  if (item.proto) {
    base::WString text = u"$" + base::ToWide(std::to_string(TowerItemPrice(*this, item)), base::kEncodingUtf8);
    if (item.includedTiers.empty()) return text;
    WideFormat including(LocalStrings::Instance()->getString(u"towerMenuWithTiers"));
    including.AddString(std::u16string_view(item.includedTiers)).Finish();
    return text + u" " + including.Text();
  }
  if (item.priceText.empty()) return std::nullopt;
  return base::ToWide(item.priceText, base::kEncodingUtf8);
}

std::optional<MenuPriceLabel> KpTowerMenu::priceLabel(const KpMenuItem& item, int money, int gems) const {
  std::optional<base::WString> text = priceText(item);
  if (!text) return std::nullopt;
  if (item.id == kMaxedId && !item.proto) return MenuPriceLabel{std::move(*text), kMaxedMark};
  if (item.proto)
    return MenuPriceLabel{std::move(*text), money < TowerItemPrice(*this, item) ? kTooDearPrice : kAffordablePrice};
  const KpSpot* spot = spotEntry ? spotEntry->spot : nullptr;
  const bool unaffordable = spot && (spot->costGold > money || spot->costReal > gems);
  return MenuPriceLabel{std::move(*text), phase == kOpen && unaffordable ? kSpotTooDear : kAffordablePrice};
}

// A price is read above its icon, the way the ring shows it at rest. Where
// a neighbour's icon, marks or price stand there, or the HUD or the screen's
// edge, it turns round its icon, first away from the menu's centre, then a
// step further out. A price never covers the icon it prices: white on the
// pale icons, it could not be read.
void KpTowerMenu::layOutPrices(const std::vector<MenuBox>& keepOut, const std::vector<MenuBox>& avoid) {
  const float reach = ringRadius();
  const auto placed = [this](MenuPoint at) { return MenuPoint{centreX + at.x, centreY + at.y}; };
  std::vector<MenuBox> taken = keepOut;
  const std::size_t menuPieces = taken.size();
  for (const std::unique_ptr<KpMenuItem>& item : items) {
    const MenuPoint at = placed(PointOnMenuRing(0.0f, 0.0f, item->angle, reach));
    taken.push_back(MenuBox::Around(at, kItemHitRadius, kItemHitRadius));
    const int marks = item->proto ? AbilityMarkCount(*item->proto) : 0;
    for (int mark = 0; mark < marks; ++mark) {
      const MenuPoint offset = AbilityMarkOffset(mark, marks);
      taken.push_back(MenuBox::Around({at.x + offset.x, at.y + offset.y}, kAbilityMarkHalf, kAbilityMarkHalf));
    }
  }
  // Each price's places clear of the icons, marks, HUD and edges, best
  // first; the prices with the fewest go first, so a price with room to
  // spare never takes the only place another has.
  struct Price {
    KpMenuItem* item;
    MenuPoint at;
    float halfWidth;
    float halfHeight;
    std::vector<MenuPoint> places;
  };
  const auto clear = [&taken](const MenuBox& box) {
    return std::none_of(taken.begin(), taken.end(), [&](const MenuBox& piece) { return box.overlaps(piece); });
  };
  const auto offNeighbours = [&avoid](const MenuBox& box) {
    return std::none_of(avoid.begin(), avoid.end(), [&](const MenuBox& piece) { return box.overlaps(piece); });
  };
  std::vector<Price> prices;
  for (const std::unique_ptr<KpMenuItem>& item : items) {
    item->labelOffset = {};
    const std::optional<base::WString> text = priceText(*item);
    if (!text) continue;
    item->priceRichText->setText(*text);
    item->priceRichText->split();
    const MenuPoint ring = PointOnMenuRing(0.0f, 0.0f, item->angle, reach);
    Price price{
        item.get(), placed(ring), item->priceRichText->width() * 0.5f, item->priceRichText->height() * 0.5f, {}};
    const float outward = ring.x >= 0.0f ? 1.0f : -1.0f;
    // The places off the neighbouring towers and popups first.
    std::vector<MenuPoint> onNeighbours;
    for (int step = 0; step < kPriceSteps; ++step) {
      for (const float degrees : kPriceDirections) {
        const MenuPoint place = PriceOffset(degrees * outward, price.halfWidth, price.halfHeight, step);
        const MenuBox box =
            MenuBox::Around({price.at.x + place.x, price.at.y + place.y}, price.halfWidth, price.halfHeight);
        if (!clear(box)) continue;
        (offNeighbours(box) ? price.places : onNeighbours).push_back(place);
      }
    }
    price.places.insert(price.places.end(), onNeighbours.begin(), onNeighbours.end());
    prices.push_back(std::move(price));
  }
  std::stable_sort(prices.begin(), prices.end(),
                   [](const Price& a, const Price& b) { return a.places.size() < b.places.size(); });
  for (const Price& price : prices) {
    const MenuPoint above{0.0f, -(kItemHitRadius + kLabelGap + price.halfHeight)};
    bool placed = false;
    for (const MenuPoint& place : price.places) {
      if (!clear(MenuBox::Around({price.at.x + place.x, price.at.y + place.y}, price.halfWidth, price.halfHeight)))
        continue;
      price.item->labelOffset = place;
      placed = true;
      break;
    }
    // No side of its icon holds it: above it, moved the shortest way clear.
    if (!placed) {
      const MenuPoint shift = ShiftClear(
          MenuBox::Around({price.at.x + above.x, price.at.y + above.y}, price.halfWidth, price.halfHeight), taken);
      price.item->labelOffset = {above.x + shift.x, above.y + shift.y};
    }
    const MenuPoint& offset = price.item->labelOffset;
    taken.push_back(MenuBox::Around({price.at.x + offset.x, price.at.y + offset.y}, price.halfWidth, price.halfHeight));
  }
  footprint = {};
  for (std::size_t piece = menuPieces; piece < taken.size(); ++piece) {
    const MenuBox& box = taken[piece];
    const MenuBox fromCentre{box.left - centreX, box.top - centreY, box.right - centreX, box.bottom - centreY};
    footprint = piece == menuPieces ? fromCentre : footprint.joined(fromCentre);
  }
}
