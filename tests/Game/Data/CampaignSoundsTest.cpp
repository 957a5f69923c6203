// Every sound tag the game can play over the campaign's sheets, by name and
// through the game's own forming of tags, is a row of the built sound sheet
// whose sound loads. A tag the sheet lacks plays nothing and says nothing, so each
// failure names the tag.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/PrototypeSheets.h"
#include "Game/Data/SpellTable.h"
#include "Game/World/PlayedSoundTags.h"
#include "tests/Support/GameDataRoot.h"

namespace {

class CampaignSoundsTest : public ::testing::Test {
 protected:
  CampaignSoundsTest() {
    LoadPrototypeSheets(library_, {});
    spells_.load(u"kp/spells_sheet.csv", [](const base::WString&) { return std::unique_ptr<render::Image>(); });
    w4::SoundTags::Instance()->Load(u"kp/sounds_sheet.csv");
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
  for (const base::WString& tag : PlayedSoundTags(library_, spells_)) {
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
