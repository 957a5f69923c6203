#include "Game/World/LevelSheetsCheck.h"

#include <string>
#include <unordered_set>

#include "Core/Base/TextConversion.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/PrototypeSheets.h"
#include "Game/Data/SpellTable.h"
#include "Game/World/LevelUnitsCheck.h"

namespace {

constexpr int kBuildableTowerType = 1;

base::WString Number(int value) { return base::ToWide(std::to_string(value), base::kEncodingUtf8); }

base::WString Lacks(const char16_t* sheetName, const char16_t* path, const char16_t* what, int id) {
  return base::WString(u"the ") + sheetName + u" sheet " + path + u" has no " + what + u" " + Number(id);
}

const base::WString kOpenedHere =
    base::WString(u", which the unlock sheet ") + KpUnlockTable::kSheetPath + u" opens on the level";

// What a tower fires, when the ammo sheet lacks it.
base::WString AmmoProblem(const KpProtoLibrary& protos, const KpProto& tower) {
  if (tower.ammoId == 0 || protos.find(tower.ammoId)) return {};
  return Lacks(u"ammo", kAmmoSheetPath, u"ammunition", tower.ammoId) + u", which the tower " + Number(tower.id) +
         u" needs";
}

// The towers and spells the unlock sheet opens, and whether one of them is a
// tower the build menu offers.
class OfferCheck {
 public:
  OfferCheck(const KpProtoLibrary& protos, const SpellTable& spells) : protos_(protos) {
    for (const auto& spell : spells.spells()) spellProtos_.insert(spell->protoId);
  }

  base::WString problemOf(const KpUnlockTable::Offer& offer) {
    const std::unordered_set<int> opened(offer.ids.begin(), offer.ids.end());
    for (const int id : offer.ids) {
      const KpProto* proto = protos_.find(id);
      if (!proto) return Lacks(u"towers", kTowersSheetPath, u"tower", id) + kOpenedHere;
      if (proto->type != kBuildableTowerType) {
        if (!spellProtos_.contains(id))
          return Lacks(u"spells", kSpellsSheetPath, u"spell of the prototype", id) + kOpenedHere;
        continue;
      }
      if (base::WString problem = AmmoProblem(protos_, *proto); !problem.empty()) return problem;
    }
    for (const auto& top : protos_.protos()) {
      if (top->type != kBuildableTowerType || (!offer.everyTower && !opened.contains(top->id))) continue;
      buildable_ = true;
      if (!offer.everyTower) continue;
      if (base::WString problem = TowerAndTiersAmmoProblem(*top); !problem.empty()) return problem;
    }
    return {};
  }

  bool buildable() const { return buildable_; }

 private:
  base::WString TowerAndTiersAmmoProblem(const KpProto& tower) const {
    if (base::WString problem = AmmoProblem(protos_, tower); !problem.empty()) return problem;
    for (const auto& tier : tower.children.list)
      if (base::WString problem = AmmoProblem(protos_, *tier); !problem.empty()) return problem;
    return {};
  }

  const KpProtoLibrary& protos_;
  // The prototypes the spells sheet gives a spell of.
  std::unordered_set<int> spellProtos_;
  bool buildable_ = false;
};

}  // namespace

base::WString LevelSheetsProblem(const LevelDemands& level, const KpProtoLibrary& protos, const SpellTable& spells) {
  OfferCheck offer(protos, spells);
  if (base::WString problem = offer.problemOf(level.offer); !problem.empty()) return problem;
  bool towerStandsFromTheStart = false;
  for (const auto& spot : level.spots) {
    const std::optional<int> id = PresetTowerId(*spot);
    if (!id) continue;
    const KpProto* tower = protos.find(*id);
    if (!tower) return Lacks(u"towers", kTowersSheetPath, u"tower", *id) + u", which a spot of the level holds";
    if (base::WString problem = AmmoProblem(protos, *tower); !problem.empty()) return problem;
    towerStandsFromTheStart = true;
  }
  if (!offer.buildable() && !towerStandsFromTheStart)
    return base::WString(u"no tower can be built on the level: the unlock sheet ") + KpUnlockTable::kSheetPath +
           u" opens none that the towers sheet " + kTowersSheetPath + u" has";
  return LevelUnitsProblem(level.waves, protos);
}
