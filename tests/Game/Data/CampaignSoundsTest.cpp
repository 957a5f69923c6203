// Every sound tag the play can form over the campaign's sheets, through the
// game's own forming of tags, is a row of the built sound sheet whose sound
// loads. A tag the sheet lacks plays nothing and says nothing, so each
// failure names the tag.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/PrototypeSheets.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/SpellTable.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpTower.h"
#include "tests/Support/GameDataRoot.h"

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
// raisers, and the unit a raiser brings back.
bool HasSpecial(const KpProto& tier) { return tier.healer || tier.summon || tier.raiseDead; }

class CampaignSoundsTest : public ::testing::Test {
 protected:
  CampaignSoundsTest() {
    LoadPrototypeSheets(library_, {});
    spells_.load(u"kp/spells_sheet.csv", [](const base::WString&) { return std::unique_ptr<render::Image>(); });
    w4::SoundTags::Instance()->Load(u"kp/sounds_sheet.csv");
  }

  // Every tag the towers, units, ammunition and spells can play.
  std::vector<base::WString> FormedTags() const {
    std::vector<base::WString> tags;
    bool raisers = false;
    for (const auto& proto : library_.protos()) {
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
    if (raisers) tags.push_back(EnemySpecialTag(KpEnemy::kRaisedUnitId));
    for (const auto& spell : spells_.spells()) tags.push_back(SpellTag(spell->spellId));
    return tags;
  }

  // First, so the services it shuts down outlive the tables read over it.
  testing_support::InGameData data_;
  KpProtoLibrary library_;
  SpellTable spells_;
};

const w4::SoundTagEntry* FindEntry(const base::WString& tag) {
  for (const auto& entry : w4::SoundTags::Instance()->GetEntries())
    if (entry->tag == tag) return entry.get();
  return nullptr;
}

TEST_F(CampaignSoundsTest, EveryTagThePlayFormsHasASoundThatLoads) {
  ASSERT_FALSE(library_.protos().empty());
  ASSERT_FALSE(spells_.spells().empty());
  for (const base::WString& tag : FormedTags()) {
    const std::string name = base::ToNarrow(tag, base::kEncodingUtf8);
    const w4::SoundTagEntry* entry = FindEntry(tag);
    if (!entry) {
      ADD_FAILURE() << "the sound sheet has no row for " << name;
      continue;
    }
    ASSERT_NE(entry->sound, nullptr) << name << " names no file";
    entry->sound->Play();
    EXPECT_TRUE(entry->sound->GetSample()->IsLoaded())
        << name << " names " << base::ToNarrow(entry->file, base::kEncodingUtf8) << ", which does not load";
  }
}

}  // namespace
