#include "Game/World/PlayedSoundTags.h"

#include <iterator>

#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/SpellTable.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpTower.h"

namespace {

constexpr int kTowerType = 1;
constexpr int kUnitType = 2;
constexpr int kAmmoType = 4;

// A prototype and each of its tiers; the base is tier 0.
std::vector<const KpProto*> WithTiers(const KpProto& base) {
  std::vector<const KpProto*> tiers{&base};
  for (const auto& tier : base.children.list) tiers.push_back(tier.get());
  return tiers;
}

// A tier sounds its shot when it fires, which support towers never do, and
// when it pays out.
bool SoundsAShot(const KpProto& tier) { return tier.strength != KpTower::kSupportStrength || tier.goldIncome > 0; }

// The unit tiers whose special animation plays: healers, summoners and
// raisers.
bool HasSpecial(const KpProto& tier) { return tier.healer || tier.summon || tier.raiseDead; }

}  // namespace

std::vector<base::WString> PlayedSoundTags(const KpProtoLibrary& library, const SpellTable& spells) {
  std::vector<base::WString> tags(std::begin(kNamedSoundTags), std::end(kNamedSoundTags));
  bool raisers = false;
  for (const auto& proto : library.protos()) {
    if (proto->type == kUnitType) tags.push_back(EnemyHitTag(proto->id));
    if (proto->type == kAmmoType && !proto->onHit.empty()) tags.push_back(AmmoHitTag(proto->id));
    for (const KpProto* tier : WithTiers(*proto)) {
      if (proto->type == kTowerType && SoundsAShot(*tier)) tags.push_back(TowerShotTag(tier->id));
      if (proto->type != kUnitType) continue;
      tags.push_back(EnemyDieTag(tier->id));
      if (HasSpecial(*tier)) tags.push_back(EnemySpecialTag(tier->id));
      raisers |= tier->raiseDead;
    }
  }
  // The unit a raiser brings back plays its special animation as it rises.
  if (raisers) tags.push_back(EnemySpecialTag(KpEnemy::kRaisedUnitId));
  for (const auto& spell : spells.spells()) tags.push_back(SpellTag(spell->spellId));
  return tags;
}
