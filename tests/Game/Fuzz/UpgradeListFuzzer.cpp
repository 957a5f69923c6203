// libFuzzer entry for the upgrades "kp/upgrades.xml": every upgrade is found
// by its id and listed in its section, asks for no step outside its own, and
// bought up to each step acts on the map and on the campaign's prototypes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Game/Data/UpgradeList.h"
#include "tests/Game/Fuzz/CampaignLibrary.h"
#include "tests/Game/Fuzz/UpgradedPrototypes.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"

namespace {

using fuzz_support::Check;

void CheckUpgrade(const UpgradeList& upgrades, const UpgradeDef& upgrade) {
  const UpgradeDef* found = upgrades.find(upgrade.id);
  Check(found != nullptr && found->id == upgrade.id, "an upgrade is found by its id");
  std::vector<const UpgradeDef*> section;
  upgrades.collectSection(upgrade.section, section);
  Check(std::find(section.begin(), section.end(), &upgrade) != section.end(), "an upgrade is listed in its section");
  const int steps = static_cast<int>(upgrade.steps.size());
  Check(!upgrade.getStep(-1) && !upgrade.getStep(steps), "there are no steps outside an upgrade's own");
  for (int step = 0; step < steps; ++step) Check(upgrade.getStep(step) != nullptr, "every step is there");
  fuzz_support::EveryTowerOpen unlocks;
  Check(upgrade.targets.empty() || upgrade.isUnlocked(true, unlocks), "an upgrade with targets opens with them");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz_support::CampaignLibrary campaign;
  fuzz_support::WriteInput("kp/upgrades.xml", data, size);
  UpgradeList upgrades;
  upgrades.load(u"kp/upgrades.xml");
  for (const auto& upgrade : upgrades.upgrades()) CheckUpgrade(upgrades, *upgrade);
  upgrades.reportUnknownTargets(campaign.library);
  fuzz_support::ApplyUpgrades(campaign.library, upgrades);
  return 0;
}
