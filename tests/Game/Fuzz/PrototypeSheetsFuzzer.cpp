// libFuzzer entry for the prototype sheets: the input is the towers' sheet,
// read through the library as the map reads the sheets. Every id finds the
// first prototype of it in a walk over the library, each prototype before its
// tiers; the tiers answer the units', towers' and upgrade prices' questions,
// and the campaign's upgrades act on each.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/ProtoTiers.h"
#include "Game/Data/PrototypeSheets.h"
#include "Game/Data/UpgradeChainCost.h"
#include "Game/Data/UpgradeList.h"
#include "tests/Game/Fuzz/UpgradedPrototypes.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"

namespace {

using fuzz_support::Check;

// The campaign's upgrades, read once.
struct CampaignUpgrades {
  CampaignUpgrades() {
    fuzz_support::CopyCampaignFile("kp/upgrades.xml");
    upgrades.load(u"kp/upgrades.xml");
    Check(!upgrades.upgrades().empty(), "the campaign has upgrades");
  }

  UpgradeList upgrades;
};

void CheckLookups(const KpProtoLibrary& library) {
  std::map<int, const KpProto*> first;
  for (const std::unique_ptr<KpProto>& proto : library.protos()) {
    first.emplace(proto->id, proto.get());
    for (const std::unique_ptr<KpProto>& tier : proto->children.list) first.emplace(tier->id, tier.get());
  }
  for (const auto& [id, proto] : first) Check(library.find(id) == proto, "an id finds its first prototype");
}

// What a tower's menu, an enemy of each tier and an upgrade's price ask.
void AskTiers(const KpProtoLibrary& library, const KpProto& proto) {
  std::vector<const KpProto*> tiers;
  for (const std::unique_ptr<KpProto>& tier : proto.children.list) tiers.push_back(tier.get());
  for (const int tier : {-1, 0, 1, 2, 3}) {
    Check(TierOrLast(proto, tier) != nullptr, "every tier asked for is one");
    EnemyTierProto(library, proto.id, tier);
    TowerTierProto(library, proto.id, tier, 1);
  }
  for (const KpProto* tier : tiers) {
    UpgradeChainCost(0, tiers, tier);
    UpgradeChainCost(tier->levelId, tiers, tier);
  }
  KpProto copy;
  copy.copyFrom(proto);
  Check(copy.id == proto.id && copy.children.list.empty(), "a copy has the prototype's values and no tiers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const CampaignUpgrades campaign;
  // The three sheets are read alike; the towers' is the one the upgrades act
  // on, and the others are left out.
  fuzz_support::WriteInput("kp/towers_sheet.csv", data, size);
  KpProtoLibrary library;
  LoadPrototypeSheets(library, {});
  CheckLookups(library);
  for (const std::unique_ptr<KpProto>& proto : library.protos()) AskTiers(library, *proto);
  fuzz_support::ApplyUpgrades(library, campaign.upgrades);
  return 0;
}
