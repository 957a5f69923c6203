// A level that cannot be played as the data stands, chosen by the player's
// click on its plate: a picture of the level's HUD or map, or the loading
// picture, damaged past its header, cut or gone, or the particle effects,
// which the first main menu tells of first; a sheet that would keep the
// level from ever ending, or gives a number the game cannot play; or waves
// that would be cut to the level's bound, come at no time or not within the
// hour. The click is
// answered with "Road closed" over the level select, the reason is logged
// with the file to mend, the player's profile is left as it was, and the
// level select leads on.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "Core/Base/TextConversion.h"
#include "Game/Data/LocalStrings.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalMessage.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/BuiltDataFiles.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/DamagedPictures.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/LinkedGameData.h"
#include "tests/Support/PackedGameData.h"

namespace dialog_test {
namespace {

// Swaps the HUD atlas for the built file passed through PngFailingItsChecksum; its row clicks
// level 0 and expects the reason naming the HUD layout kp/ui.
void HudPictureFailingItsChecksum(testing_support::LinkedGameData& data) {
  data.ReplaceFile("kp/ui/ui.png",
                   testing_support::PngFailingItsChecksum(testing_support::BuiltDataFile("kp/ui/ui.png")));
}

// The second level's map is a layer folder over one atlas, the first's a
// layered document.
constexpr const char* kSecondMapAtlas = "kp/data/maps/e1_l2/e1_l2.png";
// Used only by MapDocumentCut, whose row clicks level 0 and expects the reason for a layered
// document: missing, unreadable or without layers.
constexpr const char* kFirstMapDocument = "kp/data/maps/e1_l1.psd";

// This case, MapAtlasCut and MapAtlasGone all damage the second level's atlas differently, and
// their rows expect the same reason for level 1.
void MapAtlasDamagedBehindItsChecksum(testing_support::LinkedGameData& data) {
  data.ReplaceFile(kSecondMapAtlas,
                   testing_support::PngDamagedBehindItsChecksum(testing_support::BuiltDataFile(kSecondMapAtlas)));
}

// Keeps only the share FirstShareOf gives for 0.6 of the built atlas.
void MapAtlasCut(testing_support::LinkedGameData& data) {
  data.ReplaceFile(kSecondMapAtlas,
                   testing_support::FirstShareOf(testing_support::BuiltDataFile(kSecondMapAtlas), 0.6));
}

// With the atlas removed, the logged reason is still "has pictures that could not be read", not a
// separate missing-file reason.
void MapAtlasGone(testing_support::LinkedGameData& data) { data.RemoveFile(kSecondMapAtlas); }

// The same 0.6 cut as the atlas, but on the first level's layered document.
void MapDocumentCut(testing_support::LinkedGameData& data) {
  data.ReplaceFile(kFirstMapDocument,
                   testing_support::FirstShareOf(testing_support::BuiltDataFile(kFirstMapDocument), 0.6));
}

// The loading picture is shared by levels, so its row clicks level 0.
void LoadingPictureCut(testing_support::LinkedGameData& data) {
  data.ReplaceFile("kp/data/loading.dds",
                   testing_support::FirstShareOf(testing_support::BuiltDataFile("kp/data/loading.dds"), 0.6));
}

// Its row clicks level 1, the level where, by the expected reason, the unlock sheet opens the
// spell prototype 3000 that uses this icon.
void SpellIconFailingItsChecksum(testing_support::LinkedGameData& data) {
  constexpr const char* kIcon = "kp/data/spells/flare_icon.png";
  data.ReplaceFile(kIcon, testing_support::PngFailingItsChecksum(testing_support::BuiltDataFile(kIcon)));
}

// The expected reason traces the damaged picture back through ammunition 2001 to tower 10000,
// which needs it on level 0.
void DartPictureCut(testing_support::LinkedGameData& data) {
  constexpr const char* kDart = "kp/data/ammo/ember_dart.png";
  data.ReplaceFile(kDart, testing_support::PngCutInItsImageData(testing_support::BuiltDataFile(kDart)));
}

// Halves the effects file with FirstShareOf(…, 0.5); this row also sets toldOverTheMenu, so the
// test first expects a message box over the first main menu and dismisses it.
void ParticleFileCut(testing_support::LinkedGameData& data) {
  constexpr const char* kFile = "kp/fx/fx2.ptc";
  data.ReplaceFile(kFile, testing_support::FirstShareOf(testing_support::BuiltDataFile(kFile), 0.5));
}

// Like ParticleFileCut, this row also expects a message over the first main menu before the level
// select is reached.
void ParticleAtlasCut(testing_support::LinkedGameData& data) {
  constexpr const char* kAtlas = "kp/fx/fx2_atlas.png";
  data.ReplaceFile(kAtlas, testing_support::PngCutInItsImageData(testing_support::BuiltDataFile(kAtlas)));
}

// Sets column "speed" to 0 in the row SheetWith is given as 1, which the expected reason names as
// unit 1, sent by wave 1 of level 1.
void GloamlingsThatDoNotMove(testing_support::LinkedGameData& data) {
  data.ReplaceFile("kp/units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 1, "speed", "0"));
}

// Worked number from the expected reason: a road of 2004.01 in one hour (3600 s) needs a speed
// above 2004.01 / 3600 ≈ 0.55667, far above 1e-30.
void GloamlingsTooSlowToEnd(testing_support::LinkedGameData& data) {
  data.ReplaceFile("kp/units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 1, "speed", "1e-30"));
}

// "nan" is not finite, so it fails the rule the reason states: finite and within 1e+09 either way.
void GloamlingsOfNoHealth(testing_support::LinkedGameData& data) {
  data.ReplaceFile("kp/units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 1, "health", "nan"));
}

// A byte of the row of the Gloamling's second tier turned into a separator:
// every field after it would stand under the next column's name.
void GloamlingTierWithAFieldMore(testing_support::LinkedGameData& data) {
  data.ReplaceFile("kp/units_sheet.csv", testing_support::SheetWith("units_sheet.csv", 101, "health", ";0"));
}

// The path is given inside the pack without the kp/ prefix, while the logged reason names
// kp/levels_normal/level_01_01.xml.
void PackedLevelChanged(testing_support::LinkedGameData& data) {
  testing_support::PackWithAByteChanged(data, u"levels_normal/level_01_01.xml");
}

// The loading picture's blocks carry no check of their own.
void PackedLoadingPictureChanged(testing_support::LinkedGameData& data) {
  // Its expected reason is the same as LoadingPictureCut's, so a changed byte in the pack shows up
  // as a loading picture that is missing or unreadable.
  testing_support::PackWithAByteChanged(data, u"data/loading.dds");
}

// Cost 3e38 for tower 10000, which the unlock sheet opens on level 0; the reason calls it no
// number the game can play.
void WicksBeyondPrice(testing_support::LinkedGameData& data) {
  data.ReplaceFile("kp/towers_sheet.csv", testing_support::SheetWith("towers_sheet.csv", 10000, "cost", "3e38"));
}

// The three wave cases edit this file, and each of their rows clicks level index 1.
constexpr const char* kSecondLevel = "kp/levels_normal/level_01_02.xml";
// Matched as literal text, so the attribute order and spacing must match the built level exactly.
constexpr std::string_view kFirstEntry = R"(<e id="1" upgrade="1" x="0" y="0"/>)";

// The second level with its first wave's first entry replaced.
std::string SecondLevelWithFirstEntry(const std::string& entries) {
  // Reads the built file, not the copy being damaged, so the edit starts from the original text.
  std::string level = testing_support::BuiltDataFile(kSecondLevel);
  const std::size_t at = level.find(kFirstEntry);
  if (at == std::string::npos) ADD_FAILURE() << "the second level's first entry moved";
  // Replaces exactly the matched text, so entries may span several lines.
  return level.replace(at, kFirstEntry.size(), entries);
}

// The loop runs 10001 times (i from 0 to 10000), one more than the bound of 10000.
void WaveBeyondTheLevelsBound(testing_support::LinkedGameData& data) {
  std::string entries;
  for (int i = 0; i <= 10000; ++i) entries += std::string(kFirstEntry) + "\n";
  data.ReplaceFile(kSecondLevel, SecondLevelWithFirstEntry(entries));
}

// An x of "inf" is refused when the entry is read, so the logged reason names the attribute and
// its line rather than a time.
void EntryAtAnInfiniteTime(testing_support::LinkedGameData& data) {
  data.ReplaceFile(kSecondLevel, SecondLevelWithFirstEntry(R"(<e id="1" upgrade="1" x="inf" y="0"/>)"));
}

// The logged seconds come from this x together with the wave's timeout and scale; anything beyond
// an hour closes the level.
void EntryDueAfterAnHour(testing_support::LinkedGameData& data) {
  data.ReplaceFile(kSecondLevel, SecondLevelWithFirstEntry(R"(<e id="1" upgrade="1" x="3e38" y="0"/>)"));
}

// One case: how to damage the data, which plate to click, and what must be logged and told.
struct ClosedRoad {
  const char* name;
  // Applied to a fresh copy of the game's data before the scenario starts.
  void (*damage)(testing_support::LinkedGameData& data);
  // The level clicked in the first episode, from 0.
  int level;
  // The reason logged, after the level's file.
  const char16_t* logged;
  // What the first main menu tells first, of a file every level needs that
  // the menus go on without.
  const char16_t* toldOverTheMenu = nullptr;
};

// Lets gtest print a failing case by its name.
void PrintTo(const ClosedRoad& c, std::ostream* out) { *out << c.name; }

// Each case gets its own damaged data copy, a profile with the second level open, and a log
// recorded from the start.
class RoadClosedTest : public DialogScenario, public ::testing::WithParamInterface<ClosedRoad> {
 protected:
  // The damage is applied first so that DataPath, which dereferences data_, points at the damaged
  // copy whenever the scenario reads it.
  void SetUp() override {
    GetParam().damage(data_.emplace());
    DialogScenario::SetUp();
    // Recording starts once set-up is done; the test later checks the log for the level's reason.
    RecordLog();
  }

  std::string DataPath() const override { return data_->Path().string(); }

  // A named player, current, who won the first level on easy, so that the
  // second is open too.
  std::string StartProfile() const override {
    // Copies the profile span, from the first "<Profile " to the end of the last "</Profile>", and
    // appends a renamed copy after it.
    std::string profiles = DialogScenario::StartProfile();
    const std::size_t start = profiles.find("<Profile ");
    const std::size_t end = profiles.rfind("</Profile>") + std::string_view("</Profile>").size();
    std::string named = profiles.substr(start, end - start);
    // 8 is the length of name="p".
    named.replace(named.find(R"(name="p")"), 8, R"(name="Mira")");
    // 9 is the length of "<levels/>"; winning level 0 of episode 0 with 3 stars opens level 1's
    // plate too.
    named.replace(named.find("<levels/>"), 9, R"(<levels><level n="0" episode="0" mode="0" stars="3"/></levels>)");
    profiles.insert(end, named);
    // 18 is the length of currentProfile="p"; the copy becomes the current player.
    profiles.replace(profiles.find(R"(currentProfile="p")"), 18, R"(currentProfile="Mira")");
    return profiles;
  }

  // Returns the text under the named anchor, or empty, so a missing caption fails the comparison
  // rather than crashing.
  static base::WString TextOf(const HUDWindow& window, const char16_t* anchor) {
    for (const auto& [name, text] : window.texts)
      if (name == anchor) return text;
    return {};
  }

  // Optional so that SetUp can build it only after the case is known.
  std::optional<testing_support::LinkedGameData> data_;
};

TEST_P(RoadClosedTest, TheClickOnTheLevelIsAnsweredOverTheLevelsWhichLeadOn) {
  const ClosedRoad& c = GetParam();
  ClickThroughTheLogos();
  PlayUntilTheFilesAreChecked();
  // Only the particle cases set this; the others reach the main menu with no message.
  if (c.toldOverTheMenu) {
    const TMessageBox* told = TopDialog<TMessageBox>();
    ASSERT_NE(told, nullptr) << "told over the first main menu";
    EXPECT_FALSE(ShownTextHolding(*told->GetLayer(), c.toldOverTheMenu).empty());
    ClickAt(At(*told->firstButton()));
  }
  ClickListButton(*Top<HUDMainMenu>(), u"play");
  Play(kSettleSeconds);
  ASSERT_NE(Top<HUDEpisodeSelectIOS>(), nullptr);
  ClickNamed(*Top<HUDEpisodeSelectIOS>(), u"play");
  Play(kSettleSeconds);
  // Snapshot taken just before the click, to prove at the end that the profile is untouched.
  const std::string stored = userFolder_.ReadFile(testing_support::kProfilePath);
  ASSERT_NO_FATAL_FAILURE(ClickPlate(c.level));

  const HUDModalMessage* message = Top<HUDModalMessage>();
  ASSERT_NE(message, nullptr) << "the click is answered";
  EXPECT_EQ(TextOf(*message, u"caption"), LocalStrings::Instance()->getString(u"level_cannot_open"));
  EXPECT_EQ(map().screenState, kScreenModalMessage);
  // c.level + 1 gives the file's one-based number, e.g. 1 becomes level_01_02.xml.
  const base::WString level =
      u"kp/levels_normal/level_01_0" + base::ToWide(std::to_string(c.level + 1), base::kEncodingUtf8) + u".xml";
  EXPECT_TRUE(Logged(u"The level '" + level + u"' cannot be played: " + c.logged));
  SaveWindow(std::string("road_closed_") + c.name + ".png");

  // While the player reads, the message stays and nothing starts.
  Play(2.0f);
  // Still the same message object after 2 seconds, so nothing replaced or closed it.
  EXPECT_EQ(Top<HUDModalMessage>(), message);
  // Presses the message's last button, which should lead back to the level select.
  ClickListButton(*message, message->buttonList.back()->name.c_str());
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenLevelSelect);
  const HUDLevelSelect* levels = Top<HUDLevelSelect>();
  ASSERT_NE(levels, nullptr) << "back among the levels";
  EXPECT_EQ(userFolder_.ReadFile(testing_support::kProfilePath), stored) << "nothing of the player's is written";
  // The level select still works: its back button leads to the episodes.
  ClickNamed(*levels, u"back");
  Play(kSettleSeconds);
  EXPECT_EQ(map().screenState, kScreenEpisodes);
}

// Each row pairs a damage with the plate to click, the reason logged after the file name and, for
// the particle rows, the text told over the first main menu.
INSTANTIATE_TEST_SUITE_P(
    Levels, RoadClosedTest,
    ::testing::Values(
        ClosedRoad{"HudPictureFailingItsChecksum", HudPictureFailingItsChecksum, 0,
                   u"the HUD's layout kp/ui is missing or has pictures that could not be read"},
        ClosedRoad{"MapAtlasDamagedBehindItsChecksum", MapAtlasDamagedBehindItsChecksum, 1,
                   u"the map's layout kp/data/maps/e1_l2 has pictures that could not be read"},
        ClosedRoad{"MapAtlasCut", MapAtlasCut, 1,
                   u"the map's layout kp/data/maps/e1_l2 has pictures that could not be read"},
        ClosedRoad{"MapAtlasGone", MapAtlasGone, 1,
                   u"the map's layout kp/data/maps/e1_l2 has pictures that could not be read"},
        ClosedRoad{"MapDocumentCut", MapDocumentCut, 0,
                   u"the map's layout kp/data/maps/e1_l1 is missing, cannot be read or has no layers"},
        ClosedRoad{"LoadingPictureCut", LoadingPictureCut, 0,
                   u"the loading picture kp/data/loading is missing or cannot be read"},
        ClosedRoad{"SpellIconFailingItsChecksum", SpellIconFailingItsChecksum, 1,
                   u"the spells sheet kp/spells_sheet.csv gives the spell of the prototype 3000, which "
                   u"the unlock sheet kp/unlocks.csv opens on the level, the picture "
                   u"kp/data/spells/flare_icon, which is missing or cannot be read"},
        ClosedRoad{"DartPictureCut", DartPictureCut, 0,
                   u"the ammo sheet kp/ammo_sheet.csv gives the ammunition 2001, which the tower 10000 "
                   u"needs, the pictures kp/data/ammo/ember_dart, which are missing or cannot be read"},
        ClosedRoad{"ParticleFileCut", ParticleFileCut, 0, u"the particle effects kp/fx/fx2.ptc cannot be read",
                   u"The game's effects kp/fx/fx2.ptc could not be read"},
        ClosedRoad{"ParticleAtlasCut", ParticleAtlasCut, 0,
                   u"the particle effects' atlas kp/fx/fx2_atlas cannot be read",
                   u"The game's effects kp/fx/fx2_atlas could not be read"},
        ClosedRoad{"UnitsThatDoNotMove", GloamlingsThatDoNotMove, 1,
                   u"the units sheet kp/units_sheet.csv gives the unit 1, which wave 1 sends, the speed "
                   u"0; the level needs more than 0"},
        ClosedRoad{"UnitsTooSlowToEnd", GloamlingsTooSlowToEnd, 1,
                   u"the units sheet kp/units_sheet.csv gives the unit 1, which wave 1 sends, the speed "
                   u"1e-30; its road of 2004.01 would take it more than an hour, so the level needs "
                   u"more than 0.55667"},
        ClosedRoad{"UnitsHealthNotANumber", GloamlingsOfNoHealth, 1,
                   u"the units sheet kp/units_sheet.csv gives the unit 1, which wave 1 sends, the health "
                   u"'nan', which is no number the game can play: the level needs one that is finite "
                   u"and within 1e+09 either way"},
        ClosedRoad{"AUnitTierRowWithAFieldMore", GloamlingTierWithAFieldMore, 1,
                   u"the sheet kp/units_sheet.csv has more fields than its header on line 17, so its rows do not "
                   u"read as they were written"},
        ClosedRoad{"PackWithAByteOfTheLevelChanged", PackedLevelChanged, 0,
                   u"The level file 'kp/levels_normal/level_01_01.xml' cannot be read"},
        ClosedRoad{"PackWithAByteOfTheLoadingPictureChanged", PackedLoadingPictureChanged, 0,
                   u"the loading picture kp/data/loading is missing or cannot be read"},
        ClosedRoad{"TowerCostBeyondPlay", WicksBeyondPrice, 0,
                   u"the towers sheet kp/towers_sheet.csv gives the tower 10000, which the unlock sheet "
                   u"kp/unlocks.csv opens on the level, the cost '3e38', which is no number the game "
                   u"can play"},
        ClosedRoad{"WaveBeyondTheLevelsBound", WaveBeyondTheLevelsBound, 1,
                   u"the level's waves have more than 10000 entries; those from line 10033 on would be "
                   u"left out"},
        ClosedRoad{"EntryAtAnInfiniteTime", EntryAtAnInfiniteTime, 1, u"<e> on line 33 gives the x 'inf'"},
        ClosedRoad{"EntryDueAfterAnHour", EntryDueAfterAnHour, 1,
                   u"<e> on line 33 comes 6.66667e+36 seconds after its wave starts, by its x and its "
                   u"wave's timeout and scale: more than an hour"}),
    testing_support::RowName());

}  // namespace
}  // namespace dialog_test
