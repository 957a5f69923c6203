/*
 * Checks that the prototype sheets can give a level what it offers and sends, returning the first
 * problem as a sentence naming the sheet to mend, or empty. LevelSheetsProblem first rejects a
 * sheet row longer than its header. OfferCheck then walks the unlock offer: each opened id must be
 * a buildable tower, or else a spell with a readable picture. It then scans the library for a
 * buildable tower. Preset spot towers come next, and the units come last. Every step returns on
 * its first problem, so the order decides which problem is reported.
 */
#include "Game/World/LevelSheetsCheck.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "Core/Base/TextConversion.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/PrototypeSheets.h"
#include "Game/Data/SpellTable.h"
#include "Game/World/LevelUnitsCheck.h"
#include "Game/World/SheetRowProblems.h"

namespace {

// Only prototypes of this type are towers the build menu offers. Any other opened id must have a
// spell.
constexpr int kBuildableTowerType = 1;

base::WString Number(int value) { return base::ToWide(std::to_string(value), base::kEncodingUtf8); }

base::WString Lacks(const char16_t* sheetName, const char16_t* path, const char16_t* what, int id) {
  // Example: Lacks(u"ammo", path, u"ammunition", 12) gives "the ammo sheet <path> has no
  // ammunition 12".
  return base::WString(u"the ") + sheetName + u" sheet " + path + u" has no " + what + u" " + Number(id);
}

// Starts with ", " so it can follow a Lacks sentence. substr(2) drops those two characters where
// the text stands alone as what the row is met as.
const base::WString kOpenedHere =
    base::WString(u", which the unlock sheet ") + KpUnlockTable::kSheetPath + u" opens on the level";

// A row of the sheets as the level meets it: its numbers and its pictures.
base::WString RowProblem(const char16_t* sheetName, const char16_t* path, const char16_t* what, const KpProto& row,
                         const base::WString& metAs) {
  // Numbers are checked before pictures, so a row with both kinds of fault is reported for its
  // number.
  if (base::WString problem = UnplayableNumberProblem(sheetName, path, what, row, metAs); !problem.empty())
    return problem;
  return RowPicturesProblem(sheetName, path, what, row, metAs);
}

// The tower's own numbers and what it fires, when the ammo sheet lacks it or
// gives a number the game cannot play.
base::WString TowerProblem(const KpProtoLibrary& protos, const KpProto& tower, const base::WString& metAs) {
  if (base::WString problem = RowProblem(u"towers", kTowersSheetPath, u"tower", tower, metAs); !problem.empty())
    return problem;
  // An ammo id of 0 is not looked up.
  if (tower.ammoId == 0) return {};
  const base::WString needed = u"which the tower " + Number(tower.id) + u" needs";
  const KpProto* ammo = protos.find(tower.ammoId);
  if (!ammo) return Lacks(u"ammo", kAmmoSheetPath, u"ammunition", tower.ammoId) + u", " + needed;
  return RowProblem(u"ammo", kAmmoSheetPath, u"ammunition", *ammo, needed);
}

// The towers and spells the unlock sheet opens, and whether one of them is a
// tower the build menu offers.
class OfferCheck {
 public:
  OfferCheck(const KpProtoLibrary& protos, const SpellTable& spells) : protos_(protos) {
    for (const auto& spell : spells.spells()) spells_.try_emplace(spell->protoId, spell.get());
  }

  base::WString problemOf(const KpUnlockTable::Offer& offer) {
    // A set of the opened ids, used by the scan below.
    const std::unordered_set<int> opened(offer.ids.begin(), offer.ids.end());
    for (const int id : offer.ids) {
      const KpProto* proto = protos_.find(id);
      if (!proto) return Lacks(u"towers", kTowersSheetPath, u"tower", id) + kOpenedHere;
      if (proto->type != kBuildableTowerType) {
        const auto spell = spells_.find(id);
        if (spell == spells_.end())
          return Lacks(u"spells", kSpellsSheetPath, u"spell of the prototype", id) + kOpenedHere;
        if (!spell->second->unreadablePicture.empty())
          return base::WString(u"the spells sheet ") + kSpellsSheetPath + u" gives the spell of the prototype " +
                 Number(id) + kOpenedHere + u", the picture " +
                 base::ToWide(spell->second->unreadablePicture, base::kEncodingUtf8) +
                 u", which is missing or cannot be read";
        // A spell's prototype row still comes from the towers sheet, so its numbers and pictures
        // are checked there.
        if (base::WString problem = RowProblem(u"towers", kTowersSheetPath, u"spell", *proto, kOpenedHere.substr(2));
            !problem.empty())
          return problem;
        continue;
      }
      if (base::WString problem = TowerAndTiersProblem(*proto); !problem.empty()) return problem;
    }
    // With everyTower, every buildable tower in the library counts as opened and is checked here
    // with its tiers. Otherwise only the ids in the set count, and the first loop has already
    // checked them, so this scan only sets buildable_.
    for (const auto& top : protos_.protos()) {
      if (top->type != kBuildableTowerType || (!offer.everyTower && !opened.contains(top->id))) continue;
      buildable_ = true;
      if (!offer.everyTower) continue;
      if (base::WString problem = TowerAndTiersProblem(*top); !problem.empty()) return problem;
    }
    return {};
  }

  bool buildable() const { return buildable_; }

 private:
  base::WString TowerAndTiersProblem(const KpProto& tower) const {
    const base::WString opened = kOpenedHere.substr(2);
    if (base::WString problem = TowerProblem(protos_, tower, opened); !problem.empty()) return problem;
    // Each tier is named by its tower's id, so the message leads to the tier's row.
    for (const auto& tier : tower.children.list)
      if (base::WString problem =
              TowerProblem(protos_, *tier, u"a tier of the tower " + Number(tower.id) + u" " + opened);
          !problem.empty())
        return problem;
    return {};
  }

  const KpProtoLibrary& protos_;
  // The first spell the spells sheet gives of each prototype.
  std::unordered_map<int, const SpellDef*> spells_;
  bool buildable_ = false;
};

}  // namespace

base::WString LevelSheetsProblem(const LevelDemands& level, const KpProtoLibrary& protos, const SpellTable& spells) {
  // A row with more fields than its header shifts the fields after it, so checks on those rows
  // could not be relied on; this is reported before any other problem.
  if (protos.longRow)
    return base::WString(u"the sheet ") + protos.longRow->sheet + u" has more fields than its header on line " +
           Number(protos.longRow->line) + u", so its rows do not read as they were written";
  OfferCheck offer(protos, spells);
  if (base::WString problem = offer.problemOf(level.offer); !problem.empty()) return problem;
  bool towerStandsFromTheStart = false;
  for (const auto& spot : level.spots) {
    const std::optional<int> id = PresetTowerId(*spot);
    if (!id) continue;
    const KpProto* tower = protos.find(*id);
    if (!tower) return Lacks(u"towers", kTowersSheetPath, u"tower", *id) + u", which a spot of the level holds";
    if (base::WString problem = TowerProblem(protos, *tower, u"which a spot of the level holds"); !problem.empty())
      return problem;
    // A tower preset on a spot makes the level playable even when the offer opens no buildable
    // tower.
    towerStandsFromTheStart = true;
  }
  if (!offer.buildable() && !towerStandsFromTheStart)
    return base::WString(u"no tower can be built on the level: the unlock sheet ") + KpUnlockTable::kSheetPath +
           u" opens none that the towers sheet " + kTowersSheetPath + u" has";
  // Units are checked only once every tower and spell problem is ruled out.
  return LevelUnitsProblem(level.waves, level.roads, protos);
}
