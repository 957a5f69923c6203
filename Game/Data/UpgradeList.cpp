/*
 * Parses the upgrades XML into UpgradeDefs through a reader that notes each problem with its line,
 * then applies the bought steps: map-wide ones to a level's start bonus, the others to prototypes
 * or to a placed tower's bonus prototype. stepsFor is the shared filter: an upgrade counts when
 * any target is map-wide or an unlocked tower and its targets name the prototype's id, and the
 * step taken is the one the player's level picks. Loading appends to upgrades_, so a second load
 * adds to the first unless clear is called.
 */
#include "Game/Data/UpgradeList.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "Core/Base/LogMessage.h"
#include "Core/Base/NumberText.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/TextFile.h"
#include "Game/Data/DataProblems.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/UpgradeSources.h"

namespace {

// Truncated towards 0 and held inside the int range: a hostile percentage
// must not make the conversion undefined.
int TruncatedInt(float value) {
  // NaN compares false both ways, so clamp would pass it through; it becomes 0 first.
  if (std::isnan(value)) return 0;
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// Reads one upgrade element at a time. where_ holds the line of the element being read, so each
// note points at it; notes about the unlock child carry the upgrade's line.
class UpgradeReader {
 public:
  explicit UpgradeReader(DataProblems& problems) : problems_(problems) {}

  std::unique_ptr<UpgradeDef> read(const tinyxml2::XMLElement& element) {
    auto upgrade = std::make_unique<UpgradeDef>();
    // Set before any readInt, so this upgrade's notes name its own line and not the last step of
    // the previous upgrade.
    where_ = element.GetLineNum();
    upgrade->id = readInt(element, "id");
    upgrade->section = readInt(element, "section");
    if (const char* icon = element.Attribute("icon")) upgrade->icon = base::ToWide(icon, base::kEncodingUtf8);
    if (const tinyxml2::XMLElement* unlock = element.FirstChildElement("unlock")) {
      upgrade->unlockEpisode = readInt(*unlock, "episode");
      upgrade->unlockLevel = readInt(*unlock, "level");
    }
    // NextSiblingElement is called without a name, so after the first target every following child
    // element is read as a target too.
    if (const tinyxml2::XMLElement* targets = element.FirstChildElement("targets"))
      for (const tinyxml2::XMLElement* target = targets->FirstChildElement("target"); target;
           target = target->NextSiblingElement())
        readTarget(*target, upgrade->targets);
    // As with targets, every element after the first step is read as a step.
    if (const tinyxml2::XMLElement* steps = element.FirstChildElement("steps"))
      for (const tinyxml2::XMLElement* step = steps->FirstChildElement("step"); step; step = step->NextSiblingElement())
        upgrade->steps.push_back(readStep(*step));
    return upgrade;
  }

 private:
  int readInt(const tinyxml2::XMLElement& element, const char* name) {
    const char* text = element.Attribute(name);
    // A missing attribute reads as 0 without a note; only text that LeadingInt rejects is noted.
    if (!text) return 0;
    const std::optional<int> number = base::LeadingInt(text);
    if (!number) problems_.note(std::string("attribute '") + name + "' is not a number; it reads as 0", where_);
    return number.value_or(0);
  }

  void readTarget(const tinyxml2::XMLElement& target, std::vector<int>& targets) {
    const char* text = target.Attribute("id");
    // A missing id is passed as empty text, so it goes down the same noted path as a non-number.
    const std::optional<int> id = base::LeadingInt(text ? text : "");
    if (id)
      targets.push_back(*id);
    else
      problems_.note("a target has no prototype id; it is skipped", target.GetLineNum());
  }

  std::unique_ptr<UpgradeStep> readStep(const tinyxml2::XMLElement& element) {
    auto step = std::make_unique<UpgradeStep>();
    // Moves where_ to the step's line so price notes point at the step.
    where_ = element.GetLineNum();
    step->costG = readPrice(element, "cost_g");
    step->costR = readPrice(element, "cost_r");
    if (const tinyxml2::XMLElement* attributes = element.FirstChildElement("attributes"))
      step->attributes = std::make_unique<KpPropertyBag>(*attributes);
    return step;
  }

  // A negative price would pay the player for buying.
  int readPrice(const tinyxml2::XMLElement& element, const char* name) {
    // readInt has already noted a non-number and returned 0, so only a real negative reaches the
    // second note.
    const int price = readInt(element, name);
    if (price >= 0) return price;
    problems_.note(std::string("a step's '") + name + "' is negative; it reads as 0", where_);
    return 0;
  }

  DataProblems& problems_;
  int where_ = 0;
};

}  // namespace

void UpgradeList::load(const base::WString& path) {
  // The UTF-8 form of the path is the source name that problems are noted under.
  loadText(file::ReadTextFile(path, file::kMostSheetBytes), base::ToNarrow(path, base::kEncodingUtf8));
}

void UpgradeList::loadText(const std::string& text, const std::string& source) {
  DataProblems problems(source);
  tinyxml2::XMLDocument document;
  if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    problems.note(std::string("the file is not readable XML (") + document.ErrorStr() + "); no upgrades",
                  document.ErrorLineNum());
    // On failure nothing is added; upgrades_ keeps whatever earlier loads gave.
    return;
  }
  const tinyxml2::XMLElement* root = document.FirstChildElement("upgrades");
  if (!root) {
    problems.note("the file has no 'upgrades' element; no upgrades", 1);
    return;
  }
  UpgradeReader reader(problems);
  std::set<int> ids;
  for (const tinyxml2::XMLElement* element = root->FirstChildElement("upgrade"); element;
       element = element->NextSiblingElement()) {
    std::unique_ptr<UpgradeDef> upgrade = reader.read(*element);
    // A duplicate is noted and still stored, so the loops below visit it; find returns the first
    // of that id.
    if (!ids.insert(upgrade->id).second)
      problems.note("an upgrade id is used twice; the first upgrade of it counts", element->GetLineNum());
    upgrades_.push_back(std::move(upgrade));
  }
}

const UpgradeDef* UpgradeList::find(int id) const {
  for (const std::unique_ptr<UpgradeDef>& upgrade : upgrades_)
    if (upgrade->id == id) return upgrade.get();
  return nullptr;
}

void UpgradeList::collectSection(int section, std::vector<const UpgradeDef*>& out) const {
  for (const std::unique_ptr<UpgradeDef>& upgrade : upgrades_)
    if (upgrade->section == section) out.push_back(upgrade.get());
}

MapUpgradeBonus UpgradeList::applyToMap(UpgradeLevelSource& levels) const {
  MapUpgradeBonus bonus;
  for (const std::unique_ptr<UpgradeDef>& upgrade : upgrades_) {
    // Only upgrades whose first target is kMapWide take part.
    if (!upgrade->isMapWide()) continue;
    const UpgradeStep* step = upgrade->boughtStep(levels);
    if (!step) continue;
    // Assigned, not added: bought steps giving maxHP 10 then 20 leave lifeBonus at 20.
    if (const float maxHp = step->percent("maxHP"); maxHp > 0.0f) bonus.lifeBonus = TruncatedInt(maxHp);
    if (const float enemyCost = step->percent("enemyCost"); enemyCost > 0.0f)
      bonus.enemyCostFraction = enemyCost / 100.0f;
    if (const float startBudget = step->percent("startBudget"); startBudget > 0.0f)
      bonus.startBudgetFraction = startBudget / 100.0f;
  }
  return bonus;
}

std::vector<const UpgradeStep*> UpgradeList::stepsFor(int protoId, UpgradeLevelSource& levels,
                                                      TowerUnlocks& unlocks) const {
  std::vector<const UpgradeStep*> taken;
  for (const std::unique_ptr<UpgradeDef>& upgrade : upgrades_) {
    // One open target opens the upgrade for all of its targets.
    const bool open = std::any_of(upgrade->targets.begin(), upgrade->targets.end(), [&](int target) {
      return target == UpgradeDef::kMapWide || unlocks.isTowerUnlocked(target);
    });
    // The prototype's id must be among the upgrade's own targets; being open is not enough.
    if (!open || !upgrade->targetsProto(protoId)) continue;
    // boughtStep is null for level -1 or a level past the last step, and then nothing is added.
    if (const UpgradeStep* step = upgrade->boughtStep(levels)) taken.push_back(step);
  }
  return taken;
}

void UpgradeList::applyToProto(KpProto& proto, UpgradeLevelSource& levels, TowerUnlocks& unlocks) const {
  // Each step works on values earlier steps already raised: two 10% radius steps on range 100 give
  // 110, then 121.
  for (const UpgradeStep* step : stepsFor(proto.id, levels, unlocks)) {
    proto.range += proto.range * step->percent("radius") / 100.0f;
    // Strength rounds its gain up, cost and speed round theirs down, range and cooldown stay
    // fractional; strength 15 with 10% gains ceil(1.5) = 2.
    proto.strength += std::ceil(proto.strength * step->percent("strength") / 100.0f);
    proto.cost += std::floor(proto.cost * step->percent("cost") / 100.0f);
    // A positive percent shortens the cooldown: 20% of 2.0 leaves 1.6.
    proto.cooldown -= proto.cooldown * step->percent("cooldown") / 100.0f;
    // goldIncome stays whole: the gain is truncated first, then the sum is held in int range.
    // Income 15 at 10% gains 1.
    const int income = TruncatedInt(static_cast<float>(proto.goldIncome) * step->percent("goldIncome") / 100.0f);
    proto.goldIncome = TruncatedInt(static_cast<float>(proto.goldIncome) + static_cast<float>(income));
    proto.speed += std::floor(proto.speed * step->percent("speed") / 100.0f);
  }
}

void UpgradeList::applyToTower(const KpProto& tier, KpProto& bonus, UpgradeLevelSource& levels,
                               TowerUnlocks& unlocks) const {
  addTowerBonuses(towerBonuses(tier, levels, unlocks), bonus);
}

std::vector<TowerStepBonus> UpgradeList::towerBonuses(const KpProto& tier, UpgradeLevelSource& levels,
                                                      TowerUnlocks& unlocks) const {
  std::vector<TowerStepBonus> bonuses;
  for (const UpgradeStep* step : stepsFor(tier.id, levels, unlocks)) {
    // Every share is taken from the tier's own values, not from the bonus so far: two 10% strength
    // steps on strength 15 give 2 each, 4 in all.
    bonuses.push_back({tier.range * step->percent("radius") / 100.0f,
                       std::ceil(tier.strength * step->percent("strength") / 100.0f),
                       tier.cooldown * step->percent("cooldown") / 100.0f});
  }
  return bonuses;
}

void UpgradeList::addTowerBonuses(const std::vector<TowerStepBonus>& steps, KpProto& bonus) {
  for (const TowerStepBonus& step : steps) {
    bonus.range += step.range;
    bonus.strength += step.strength;
    // Subtracted, so a positive cooldown percent lowers the bonus cooldown.
    bonus.cooldown -= step.cooldown;
  }
}

void UpgradeList::reportUnknownTargets(const KpProtoLibrary& library) const {
  // A set counts each unknown id once and sorts them, so begin() is the lowest.
  std::set<int> unknown;
  for (const std::unique_ptr<UpgradeDef>& upgrade : upgrades_)
    for (const int target : upgrade->targets)
      if (target != UpgradeDef::kMapWide && !library.find(target)) unknown.insert(target);
  if (unknown.empty()) return;
  QL_LOG(u"Upgrades name %d prototype ids that no sheet has (the lowest is %d); they act on nothing\n")
      .AddArg(static_cast<int>(unknown.size()))
      .AddArg(*unknown.begin());
}
