// Where the tower menu puts its items, marks and prices.

#include "Game/Map/KpTowerMenuLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Render/Image.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Map/AttributedString.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/MenuItemPictures.h"
#include "Game/Map/MenuRingChoice.h"
#include "Game/PriceLook.h"
#include "Game/RunningGameMap.h"

namespace {

// A menu centre above 150, below 650, left of 150 or right of 874 counts as near an edge; nearEdge
// and EdgeArc test the same four bounds, so the arc changes exactly when the ring is shrunk to
// kEdgeRadiusFactor.
constexpr float kTopEdge = 150.0f;
constexpr float kBottomEdge = 650.0f;
constexpr float kLeftEdge = 150.0f;
constexpr float kRightEdge = 874.0f;
constexpr math::Point4 kSpotTooDear{1.0f, 0.0f, 0.0f, 1.0f};
// The lamplight gold of the tower's top badge.
constexpr math::Point4 kMaxedMark{1.0f, 0.84f, 0.42f, 1.0f};

// Degrees in PointOnMenuRing's sense; end may pass 360, as in 270 to 450.
struct Arc {
  float start;
  float end;
};

// The half circle that faces away from the edges the centre is near; a
// later rule wins, so a corner takes the side edge's.
Arc EdgeArc(float x, float y, Arc arc) {
  // With 0 down, 90 right, 180 up and 270 left, a centre near the top gets 270 to 450 (left, down,
  // right), the lower half.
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
  // Returns false and leaves angle untouched for a null or any other prototype, so that item keeps
  // its slot on the arc.
  switch (proto->id) {
    case 10000: angle = 270.0f; return true;
    case 20000: angle = 180.0f; return true;
    case 30000: angle = 0.0f; return true;
    case 40000: angle = 90.0f; return true;
    default: return false;
  }
}

// Every name appears once, so the first match in AbilityIconKey is the only one; the keys are
// string literals and outlive the call.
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

MenuPoint HalfSize(const render::Image& image) {
  return {static_cast<float>(image.GetWidth()) * 0.5f, static_cast<float>(image.GetHeight()) * 0.5f};
}

}  // namespace

// Each glyph's rectangle grows by the rim on all four sides, matching the offset copies
// DrawOnDarkRim draws: a glyph at 10, 5 sized 8 by 12 gives the box 8, 3 to 20, 19.
std::vector<MenuBox> PriceGlyphBoxes(const AttributedString& price) {
  std::vector<MenuBox> boxes;
  for (const math::Rect& glyph : price.drawnBoxes())
    boxes.push_back({glyph.x - kPriceRimWidth, glyph.y - kPriceRimWidth, glyph.x + glyph.width + kPriceRimWidth,
                     glyph.y + glyph.height + kPriceRimWidth});
  return boxes;
}

MenuBox MenuBox::Around(MenuPoint centre, float halfWidth, float halfHeight) {
  return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
}

// Strict comparisons: boxes that only share an edge do not overlap.
bool MenuBox::overlaps(const MenuBox& other) const {
  return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
}

MenuBox MenuBox::joined(const MenuBox& other) const {
  return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
          std::max(bottom, other.bottom)};
}

// Each axis takes the positive separation, if any: boxes 0,0 to 10,10 and 13,14 to 20,20 give 3
// and 4, so a gap of 5.
float MenuBox::gapTo(const MenuBox& other) const {
  const float x = std::max({0.0f, other.left - right, left - other.right});
  const float y = std::max({0.0f, other.top - bottom, top - other.bottom});
  return std::hypot(x, y);
}

MenuPoint PointOnMenuRing(float centreX, float centreY, float degrees, float distance) {
  // fmod keeps the sign, so -90 becomes 270 and points left; sine drives x and cosine y, so 0
  // gives a point below the centre.
  const float turned = std::fmod(degrees, 360.0f);
  const float radians = (turned < 0.0f ? turned + 360.0f : turned) * kMenuDegreesToRadians;
  return {centreX + std::sin(radians) * distance, centreY + std::cos(radians) * distance};
}

const char* AbilityIconKey(std::string_view addon) {
  for (const auto& [name, key] : kAbilityKeys)
    if (name == addon) return key;
  return nullptr;
}

bool AbilityMarksAbove(float itemAngle) { return PointOnMenuRing(0.0f, 0.0f, itemAngle, 1.0f).y > 0.0f; }

MenuPoint AbilityMarkOffset(int index, int count, float itemAngle) {
  // The marks sit evenly inside the half turn from angle+90 to angle+270: three marks on an item
  // at 0 get 45-degree gaps and stand at 135, 180 and 225.
  const float gap = 180.0f / static_cast<float>(count + 1);
  return PointOnMenuRing(0.0f, 0.0f, itemAngle + 90.0f + gap + static_cast<float>(index) * gap, kAbilityMarkDistance);
}

bool KpTowerMenu::nearEdge() const {
  return centreY < kTopEdge || centreY > kBottomEdge || centreX < kLeftEdge || centreX > kRightEdge;
}

float KpTowerMenu::ringRadius() const {
  // Once laid out, the radius is whatever factor KeptClearLayout chose; before that only the edge
  // shrink applies.
  if (laidOut) return radius * chosenFactor;
  return radius * (nearEdge() ? KpTowerMenu::kEdgeRadiusFactor : 1.0f);
}

float KpTowerMenu::openScale() const {
  // Runs linearly from 0 to 1 while opening and back while closing; draw uses it both as alpha
  // and, through itemPlace, as the ring distance, so items slide out from the centre.
  if (phase == kOpening) return phaseTime / kPhaseSeconds;
  if (phase == kClosing) return 1.0f - phaseTime / kPhaseSeconds;
  return 1.0f;
}

// The design's ring, turned so that a tower's sale stands straight below
// it, kept clear of what the menu may not cover (KeptClearLayout).
void KpTowerMenu::layOutAround(const std::vector<MenuBox>& keepOut) {
  if (laidOut) return;
  // Set before anything else, so the layout runs once even if later calls bring other keepOut
  // boxes.
  laidOut = true;
  // The arc angles, and near the bottom or right the reversed order, must be settled before sale
  // indexes and shapes are gathered below.
  layOutOnArc();
  // Computed directly because laidOut is already true and ringRadius would read a chosenFactor not
  // yet set.
  MenuRing given{{}, radius * (nearEdge() ? KpTowerMenu::kEdgeRadiusFactor : 1.0f)};
  std::optional<std::size_t> sale;
  std::vector<MenuRingItem> shapes;
  const KpMap* map = RunningGameMap();
  for (std::size_t i = 0; i < items.size(); ++i) {
    KpMenuItem& item = *items[i];
    // Only a sell item without a prototype in a tower or level-up menu counts; a later match
    // replaces an earlier one.
    if ((kind == kTower || kind == kLevelUp) && item.id == kSellId && !item.proto) sale = i;
    MenuRingItem shape{{kItemHitRadius, kItemHitRadius}, {}, {}};
    if (map) {
      const MenuItemPictures pictures = ItemPictures(*map, *this, item);
      if (pictures.face) shape.iconHalf = HalfSize(*pictures.face);
      for (const render::Image* mark : pictures.marks)
        shape.markHalves.push_back(mark ? HalfSize(*mark) : MenuPoint{kAbilityMarkHalf, kAbilityMarkHalf});
    } else if (item.proto) {
      for (const std::string& addon : item.proto->addons)
        if (AbilityIconKey(addon)) shape.markHalves.push_back({kAbilityMarkHalf, kAbilityMarkHalf});
    }
    if (const std::optional<base::WString> text = priceText(item)) {
      item.priceRichText->setText(*text);
      item.priceRichText->split();
      // setText and split come first so the glyph boxes reflect the text just set; priceBox
      // becomes the plate draw fills behind the label.
      shape.price = PriceShape(PriceGlyphBoxes(*item.priceRichText));
      item.priceBox = PricePlate(shape.price);
    }
    shapes.push_back(std::move(shape));
  }
  // Angles are passed relative to the sale item: a sale at 90 turns an item at 180 into 90;
  // without a sale nothing turns.
  const float saleTurn = sale ? items[*sale]->angle : 0.0f;
  for (const std::unique_ptr<KpMenuItem>& item : items) given.angles.push_back(item->angle - saleTurn);
  const MenuLayout layout = KeptClearLayout({centreX, centreY}, given, sale, shapes, keepOut);
  // Kept as a ratio so ringRadius and itemPlace follow the chosen ring.
  chosenFactor = layout.ring.radius / radius;
  footprint = layout.footprint;
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i]->angle = layout.ring.angles[i];
    items[i]->labelOffset = layout.priceOffsets[i];
  }
}

// Near the bottom or the right edge the order turns, so that the first item
// stands on the same side as at the top and left edges (left, or below).
void KpTowerMenu::layOutOnArc() {
  const bool edge = nearEdge();
  if (edge) {
    edgeLayoutDone = true;
    // True only near the bottom or right edge and not also near the top or left.
    if (centreY > kTopEdge && centreX > kLeftEdge) std::reverse(items.begin(), items.end());
    const Arc arc = EdgeArc(centreX, centreY, {arcStart, arcEnd});
    arcStart = arc.start;
    arcEnd = arc.end;
  }
  const int count = static_cast<int>(items.size());
  // On an open half circle both ends take an item; on a full circle dividing by count keeps the
  // first and last from meeting at 0 and 360. Three items on 270 to 450 stand at 270, 360 and 450;
  // a single edge item gets step 0.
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

// "$" and the whole coins: a tier that pays for the tiers between shows
// their badges on its icon instead.
std::optional<base::WString> KpTowerMenu::priceText(const KpMenuItem& item) const {
  if (item.id == kMaxedId && !item.proto) return LocalStrings::Instance()->getString(u"towerMenuMax");
  if (item.proto) return u"$" + base::ToWide(std::to_string(coinsAsked(item)), base::kEncodingUtf8);
  if (item.priceText.empty()) return std::nullopt;
  return base::ToWide(item.priceText, base::kEncodingUtf8);
}

int KpTowerMenu::coinsAsked(const KpMenuItem& item) const {
  // The cast truncates, so a price of 149.9 asks 149.
  return static_cast<int>(kind == kLevelUp && item.proto ? item.proto->tierCost : item.price);
}

std::optional<MenuPriceLabel> KpTowerMenu::priceLabel(const KpMenuItem& item, int money, int gems) const {
  std::optional<base::WString> text = priceText(item);
  if (!text) return std::nullopt;
  if (item.id == kMaxedId && !item.proto) return MenuPriceLabel{std::move(*text), kMaxedMark};
  if (item.proto) return MenuPriceLabel{std::move(*text), money < coinsAsked(item) ? kTooDearPrice : kAffordablePrice};
  const KpSpot* spot = spotEntry ? spotEntry->spot : nullptr;
  // The spot's price only turns red while the menu is fully open and either the gold or the gem
  // cost exceeds what the wallet holds.
  const bool unaffordable = spot && (spot->costGold > money || spot->costReal > gems);
  return MenuPriceLabel{std::move(*text), phase == kOpen && unaffordable ? kSpotTooDear : kAffordablePrice};
}
