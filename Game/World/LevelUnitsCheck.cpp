#include "Game/World/LevelUnitsCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/NumberText.h"
#include "Core/Base/TextConversion.h"
#include "Core/Render/Image.h"
#include "Framework/GameApplication.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/ProtoTiers.h"
#include "Game/Data/PrototypeSheets.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpWaveProto.h"
#include "Game/World/KpWaves.h"
#include "Game/World/ShamanPortal.h"
#include "Game/World/SheetRowProblems.h"
#include "Game/World/WaveRoads.h"

namespace {

// A unit must walk its road within this much game time.
constexpr float kLongestWalkSeconds = 3600.0f;

base::WString Number(int value) { return base::ToWide(std::to_string(value), base::kEncodingUtf8); }

base::WString Number(float value) { return base::ToWide(base::ShortNumberText(value), base::kEncodingUtf8); }

// A unit as the level meets it: its id, the upgrade it comes at, what
// brings it, for the log, and the wave that sends it, for its road; a unit
// brought into play on the way has none, and may have any road of the level
// left to walk.
struct MetUnit {
  int id = 0;
  int upgrade = 1;
  base::WString broughtBy;
  std::optional<std::size_t> wave;

  auto key() const { return std::pair(id, upgrade); }
};

// What the unit of that row brings into play, as the world spawns it.
std::vector<MetUnit> Brought(const KpProto& row, int upgrade) {
  const base::WString by = u"the unit " + Number(row.id);
  std::vector<MetUnit> brought;
  if (row.carrier) brought.push_back({KpEnemy::kPassengerUnitId, upgrade, u"which " + by + u" lets out", {}});
  if (row.summon) brought.push_back({ShamanPortal::kSummonedUnit, 1, u"which " + by + u" summons", {}});
  return brought;
}

base::WString NotAboveZero(const char16_t* sheet, const char16_t* path, const base::WString& what, int id,
                           const base::WString& broughtBy, const char16_t* field, float value) {
  return base::WString(u"the ") + sheet + u" sheet " + path + u" gives the " + what + u" " + Number(id) + u", " +
         broughtBy + u", the " + field + u" " + Number(value) + u"; the level needs more than 0";
}

// A flying unit casts its shadow wherever it flies.
base::WString ShadowProblem(const KpProto& row, int unitId, const base::WString& broughtBy) {
  const char16_t* shadow = row.air ? KpEnemy::shadowPictureOf(unitId) : nullptr;
  framework::GameApplication* application = framework::GameApplication::Instance();
  if (!shadow || !application || application->CreateImage(shadow, nullptr)) return {};
  return base::WString(u"the shadow ") + shadow + u" of the unit " + Number(unitId) + u", " + broughtBy +
         u", is missing or cannot be read";
}

// The units of a level, met as the waves send them and as what they bring
// is brought in turn.
class UnitsOnLevel {
 public:
  UnitsOnLevel(const KpProtoLibrary& protos, const WaveRoads& roads) : protos_(protos), roads_(roads) {}

  base::WString problemOf(const KpWaves& waves) {
    for (std::size_t i = 0; i < waves.waves().size(); ++i) {
      const base::WString sent = u"which wave " + Number(static_cast<int>(i) + 1) + u" sends";
      for (const KpWaveEntry* entry : waves.waves()[i]->entries)
        if (base::WString problem = meet({entry->unitId, entry->upgrade, sent, i}); !problem.empty()) return problem;
    }
    // A unit that falls near a raiser comes back as this one.
    if (raiser_) {
      if (base::WString problem =
              meet({KpEnemy::kRaisedUnitId, 1, u"which the unit " + Number(*raiser_) + u" raises", {}});
          !problem.empty())
        return problem;
    }
    return endlessProblem();
  }

 private:
  // Checks the unit's walk on each road it is met on and, the first time it
  // is met, the unit and what it brings.
  base::WString meet(const MetUnit& unit) {
    const auto known = rows_.find(unit.key());
    const KpProto* row = known != rows_.end()      ? known->second
                         : protos_.isUnit(unit.id) ? EnemyTierProto(protos_, unit.id, unit.upgrade)
                                                   : nullptr;
    if (!row)
      return u"the units sheet " + base::WString(kUnitsSheetPath) + u" has no unit " + Number(unit.id) + u", " +
             unit.broughtBy;
    if (known == rows_.end()) {
      rows_.emplace(unit.key(), row);
      if (base::WString problem = valuesProblem(*row, unit.broughtBy); !problem.empty()) return problem;
      if (base::WString problem = ShadowProblem(*row, unit.id, unit.broughtBy); !problem.empty()) return problem;
    }
    if (base::WString problem = walkProblem(*row, unit); !problem.empty()) return problem;
    if (known != rows_.end()) return {};
    if (row->raiseDead && !raiser_) raiser_ = row->id;
    for (const MetUnit& brought : Brought(*row, unit.upgrade))
      if (base::WString problem = meet(brought); !problem.empty()) return problem;
    return {};
  }

  base::WString valuesProblem(const KpProto& row, const base::WString& broughtBy) const {
    const auto unitValue = [&](const char16_t* field, float value) {
      return NotAboveZero(u"units", kUnitsSheetPath, u"unit", row.id, broughtBy, field, value);
    };
    if (base::WString problem = UnplayableNumberProblem(u"units", kUnitsSheetPath, u"unit", row, broughtBy);
        !problem.empty())
      return problem;
    if (base::WString problem = RowPicturesProblem(u"units", kUnitsSheetPath, u"unit", row, broughtBy);
        !problem.empty())
      return problem;
    if (!(row.speed > 0.0f)) return unitValue(u"speed", row.speed);
    if (!(row.health > 0.0f)) return unitValue(u"health", row.health);
    // A summoner's is its portal, whose speed is the period it summons at.
    const KpProto* ammo = protos_.find(row.ammoId);
    if ((row.ammoId != 0 || row.summon) && !ammo)
      return u"the ammo sheet " + base::WString(kAmmoSheetPath) + u" has no ammunition " + Number(row.ammoId) +
             u" for the unit " + Number(row.id) + u", " + broughtBy;
    if (!row.summon) return {};
    if (!(row.cooldown > 0.0f)) return unitValue(u"cooldown", row.cooldown);
    if (base::WString problem = UnplayableNumberProblem(u"ammo", kAmmoSheetPath, u"portal", *ammo,
                                                        u"which the unit " + Number(row.id) + u" opens, " + broughtBy);
        !problem.empty())
      return problem;
    if (!(ammo->speed > 0.0f))
      return NotAboveZero(u"ammo", kAmmoSheetPath, u"portal", ammo->id,
                          u"which the unit " + Number(row.id) + u" opens, " + broughtBy, u"speed", ammo->speed);
    return {};
  }

  // A unit too slow to walk its road within the hour would keep its wave,
  // and the level, from ending as surely as one that does not move.
  base::WString walkProblem(const KpProto& row, const MetUnit& unit) const {
    if (!(row.speed > 0.0f)) return {};
    const float road = unit.wave ? roads_.ofWave(*unit.wave, row.straight) : roads_.longest();
    if (road / row.speed <= kLongestWalkSeconds) return {};
    return u"the units sheet " + base::WString(kUnitsSheetPath) + u" gives the unit " + Number(row.id) + u", " +
           unit.broughtBy + u", the speed " + Number(row.speed) + u"; its road of " + Number(road) +
           u" would take it more than an hour, so the level needs more than " + Number(road / kLongestWalkSeconds);
  }

  // Every unit met is in the sheets now. One that brings itself back,
  // through whatever it brings, would keep its wave going for good: with a
  // raiser, every unit but the raised one brings that one when it falls.
  base::WString endlessProblem() const {
    std::vector<std::pair<int, int>> path;
    std::set<std::pair<int, int>> cleared;
    for (const auto& [key, row] : rows_)
      if (base::WString problem = loopFrom(key, path, cleared); !problem.empty()) return problem;
    return {};
  }

  // Depth first from the unit along what it brings; cleared holds the units
  // from which no way leads back.
  base::WString loopFrom(std::pair<int, int> key, std::vector<std::pair<int, int>>& path,
                         std::set<std::pair<int, int>>& cleared) const {
    if (cleared.contains(key)) return {};
    if (const auto at = std::find(path.begin(), path.end(), key); at != path.end()) {
      base::WString chain;
      for (auto unit = at; unit != path.end(); ++unit) chain += Number(unit->first) + u", ";
      return u"the units sheet " + base::WString(kUnitsSheetPath) + u" makes the unit " + Number(key.first) +
             u" come back without end through the units it brings: " + chain + Number(key.first);
    }
    path.push_back(key);
    std::vector<MetUnit> next = Brought(*rows_.at(key), key.second);
    if (raiser_ && key.first != KpEnemy::kRaisedUnitId) next.push_back({KpEnemy::kRaisedUnitId, 1, {}, {}});
    for (const MetUnit& brought : next)
      if (base::WString problem = loopFrom(brought.key(), path, cleared); !problem.empty()) return problem;
    path.pop_back();
    cleared.insert(key);
    return {};
  }

  const KpProtoLibrary& protos_;
  const WaveRoads& roads_;
  // Each unit met, at the upgrade it comes at, with its row.
  std::map<std::pair<int, int>, const KpProto*> rows_;
  // The first unit met that raises the dead.
  std::optional<int> raiser_;
};

}  // namespace

base::WString LevelUnitsProblem(const KpWaves& waves, const RouteMap& roads, const KpProtoLibrary& protos) {
  const WaveRoads walks(roads, waves);
  return UnitsOnLevel(protos, walks).problemOf(waves);
}
