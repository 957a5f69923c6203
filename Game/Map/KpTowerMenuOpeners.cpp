// What a new tower menu offers: the towers for a free spot, the price of a
// locked spot, or the choices for a standing tower.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/SpriteDef.h"
#include "Game/Data/UpgradeChainCost.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/RunningGameMap.h"
#include "Game/World/KpTower.h"

namespace {

constexpr int kBuildableTowerType = 1;
constexpr int kBuySpotId = 1;
constexpr int kLevelUpId = 1;
constexpr float kBuySpotAngle = 90.0f;
constexpr float kBuildArcStart = 90.0f;
constexpr float kBuildArcEnd = 270.0f;
constexpr float kTowerArcStart = 0.0f;
constexpr float kTowerArcEnd = 360.0f;

// The map with the tables the prices need; null without a running game.
KpMap* PricingMap() {
  KpMap* map = RunningGameMap();
  if (!map || !map->protos || !map->upgrades || !map->profile || !map->unlockTable) return nullptr;
  return map;
}

render::Image* SpriteImage(const KpProto& proto) { return proto.sprite ? proto.sprite->image() : nullptr; }

// "$120; #2": the money and gem prices of a spot, each left out when 0.
std::string SpotPriceText(const KpSpot& spot) {
  std::string text;
  if (spot.costGold != 0) text = "$" + std::to_string(spot.costGold);
  if (spot.costReal != 0) {
    if (!text.empty()) text += "; ";
    text += "#" + std::to_string(spot.costReal);
  }
  return text;
}

const KpProto* WithLevelId(const std::vector<const KpProto*>& tiers, int levelId) {
  for (const KpProto* tier : tiers)
    if (tier->levelId == levelId) return tier;
  return nullptr;
}

// A tier a standing tower may take, with the player's upgrades, priced with
// the tiers between.
struct TierOffer {
  std::unique_ptr<KpProto> copy;
  const KpProto* source = nullptr;
  float price = 0.0f;
  // The tiers between, lowest first.
  std::vector<const KpProto*> between;
};

// The stars of the tiers a price pays for on the way to its own.
std::vector<int> TierStars(const std::vector<const KpProto*>& tiers) {
  std::vector<int> stars;
  for (const KpProto* tier : tiers) stars.push_back(tier->stars);
  return stars;
}

std::vector<TierOffer> TierOffers(const KpMap& map, const KpTower& tower, const KpProto& base) {
  std::vector<TierOffer> offers;
  std::vector<const KpProto*> offered;
  for (const std::unique_ptr<KpProto>& child : base.children.list) {
    if (child->require < tower.tier || !map.unlockTable->isTowerUnlocked(child->id)) continue;
    std::unique_ptr<KpProto> copy = map.upgradedProto(child->id);
    if (!copy) continue;
    offered.push_back(copy.get());
    offers.push_back({std::move(copy), child.get(), 0.0f, {}});
  }
  for (TierOffer& offer : offers) {
    offer.price = offer.copy->cost;
    if (offer.copy->require == tower.tier) continue;
    offer.price += std::trunc(UpgradeChainCost(tower.tier, offered, WithLevelId(offered, offer.copy->require)));
    // The chain down to the tower's tier; a tier found twice would be a loop
    // in the sheet, which the price's own walk has met before this one.
    for (const KpProto* tier = WithLevelId(offered, offer.copy->require); tier && offer.between.size() < offered.size();
         tier = WithLevelId(offered, tier->require)) {
      offer.between.insert(offer.between.begin(), tier);
      if (tier->require == tower.tier) break;
    }
  }
  return offers;
}

}  // namespace

std::optional<int> CheapestImprovement(const KpTower& tower) {
  const KpProto* base = tower.prototype;
  if (!base) return std::nullopt;
  if (tower.level < base->tierUpdates) return static_cast<int>(base->tierCost);
  const KpMap* map = PricingMap();
  if (!map) return std::nullopt;
  std::optional<int> cheapest;
  for (const TierOffer& offer : TierOffers(*map, tower, *base))
    if (!cheapest || offer.price < static_cast<float>(*cheapest)) cheapest = static_cast<int>(offer.price);
  return cheapest;
}

void KpTowerMenu::openBuildMenu(int /*spotIndex*/, KpFrameEntry* spotImage) {
  kind = kBuild;
  spotEntry = spotImage;
  arcStart = kBuildArcStart;
  arcEnd = kBuildArcEnd;
  radius = kRadius;
  KpMap* map = PricingMap();
  if (!map) return;
  int slot = 1;
  for (const std::unique_ptr<KpProto>& proto : map->protos->protos()) {
    if (proto->type != kBuildableTowerType || !map->unlockTable->isTowerUnlocked(proto->id)) continue;
    std::unique_ptr<KpProto> copy = map->upgradedProto(proto->id);
    if (!copy) continue;
    KpMenuItem* item = addItem(slot++, proto->id);
    item->icon = SpriteImage(*proto);
    item->price = copy->cost;
    item->proto = std::move(copy);
  }
}

void KpTowerMenu::openBuySpotMenu(KpFrameEntry* spotImage) {
  kind = kBuySpot;
  spotEntry = spotImage;
  KpMenuItem* item = addItem(1, kBuySpotId);
  item->angle = kBuySpotAngle;
  if (spotImage && spotImage->spot) item->priceText = SpotPriceText(*spotImage->spot);
}

// A tier after the next one costs the tiers between as well, at the prices
// the menu shows for them.
void KpTowerMenu::openTowerMenu(KpTower* menuTower) {
  kind = kTower;
  tower = menuTower;
  arcStart = kTowerArcStart;
  arcEnd = kTowerArcEnd;
  if (!tower) return;
  spotEntry = tower->spot;
  addItem(0, kSellId);
  const KpProto* base = tower->prototype;
  if (!base) return;
  if (tower->level < base->tierUpdates) {
    kind = kLevelUp;
    KpMenuItem* item = addItem(1, kLevelUpId);
    item->proto = std::make_unique<KpProto>();
    item->proto->copyFrom(*base);
    return;
  }
  KpMap* map = PricingMap();
  if (!map) return;
  int slot = 1;
  for (TierOffer& offer : TierOffers(*map, *tower, *base)) {
    KpMenuItem* item = addItem(slot++, offer.copy->levelId);
    item->icon = SpriteImage(*offer.source);
    item->price = offer.price;
    item->tiersOnTheWay = TierStars(offer.between);
    item->proto = std::move(offer.copy);
  }
  // A tower with nothing more to take says so where its next tier would be.
  if (slot == 1) addItem(slot, kMaxedId);
}
