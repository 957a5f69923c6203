// A file of the game's own that the game can go on without cannot be read,
// or gives nothing: the feature switches, the ember store's catalogue, the
// sound sheet, cut short or without the row of a sound the game plays, a
// sound it names or a track of music, in the loose data or packed, the
// lessons' script or the particle effects. The game goes on, and its first
// main menu, which shows at once, tells the player once, as the checks that
// run in its frames' idle share end, naming the file and what the game goes
// without; the player's profile is left as it was, the menu leads on, and
// the next main menu says nothing. A file read whole that lacks an element
// or a value it may go without is not damaged, and nothing is said of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Data/PlayerProfile.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalInput.h"
#include "Game/Screens/OptionsDialog.h"
#include "Game/Screens/TMessageBox.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/BuiltDataFiles.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/DamagedPictures.h"
#include "tests/Support/LinkedGameData.h"
#include "tests/Support/PackedGameData.h"

namespace dialog_test {
namespace {

using testing_support::LinkedGameData;

struct GoneWithout {
  const char* name;
  void (*damage)(LinkedGameData& data);
  // What the first main menu says of it; null for nothing.
  const char16_t* told;
};

void PrintTo(const GoneWithout& c, std::ostream* out) { *out << c.name; }

void SettingsCutShort(LinkedGameData& data) {
  data.ReplaceFile("kp/config.xml", R"(<config><features><feature name="spell_recharge" is_active=)");
}

void SettingsWithoutFeatures(LinkedGameData& data) { data.ReplaceFile("kp/config.xml", "<config/>"); }

void CatalogueGone(LinkedGameData& data) { data.RemoveFile("kp/inapp.xml"); }

void SoundSheetEmpty(LinkedGameData& data) { data.ReplaceFile("kp/sounds_sheet.csv", ""); }

// Every row with its tag and file only.
void SoundSheetWithoutVolumes(LinkedGameData& data) {
  std::istringstream rows(testing_support::BuiltDataFile("kp/sounds_sheet.csv"));
  std::string sheet;
  for (std::string row; std::getline(rows, row);) {
    const std::vector<std::string> cells = testing_support::SheetCells(row);
    sheet += cells.at(0) + ";" + cells.at(1) + "\n";
  }
  data.ReplaceFile("kp/sounds_sheet.csv", sheet);
}

// Cut within its rows: the sounds after the cut are lost.
void SoundSheetCutShort(LinkedGameData& data) {
  data.ReplaceFile("kp/sounds_sheet.csv",
                   testing_support::FirstShareOf(testing_support::BuiltDataFile("kp/sounds_sheet.csv"), 0.6));
}

// Whole, but without the row of the first tier of the Wick Post's shot.
void SoundSheetWithoutARow(LinkedGameData& data) {
  std::string sheet = testing_support::BuiltDataFile("kp/sounds_sheet.csv");
  const std::size_t row = sheet.find("\ntower10001shot;");
  sheet.erase(row, sheet.find('\n', row + 1) - row);
  data.ReplaceFile("kp/sounds_sheet.csv", sheet);
}

// One byte of a packed sound changed since the game was packed: its Ogg
// pages would not tell, if they do not cover that byte.
void PackedSoundChanged(LinkedGameData& data) {
  testing_support::PackWithAByteChanged(data, u"data/sound/ui_click.ogg");
}

void ASoundCutShort(LinkedGameData& data) {
  data.ReplaceFile("kp/data/sound/ui_click.ogg",
                   testing_support::FirstShareOf(testing_support::BuiltDataFile("kp/data/sound/ui_click.ogg"), 0.6));
}

// A byte of the menus' track changed, its pages' checksums left as they were.
void MenuMusicDamaged(LinkedGameData& data) {
  std::string track = testing_support::BuiltDataFile("kp/data/music/main_menu.ogg");
  track[track.size() / 2] ^= 0x20;
  data.ReplaceFile("kp/data/music/main_menu.ogg", track);
}

void SoundsGone(LinkedGameData& data) {
  data.RemoveFile("kp/data/sound/ui_click.ogg");
  std::filesystem::remove_all(data.Path() / "kp/data/sound");
}

void AFolderForTheLessons(LinkedGameData& data) {
  data.RemoveFile("kp/tutorial.xml");
  std::filesystem::create_directory(data.Path() / "kp/tutorial.xml");
}

void LessonPicturesCut(LinkedGameData& data) {
  data.ReplaceFile(
      "kp/data/tutorial/tutorial.png",
      testing_support::PngCutInItsImageData(testing_support::BuiltDataFile("kp/data/tutorial/tutorial.png")));
}

void SkipButtonGone(LinkedGameData& data) { data.RemoveFile("kp/data/tutorial/skip/skip.png"); }

void DialogAnimationCut(LinkedGameData& data) {
  data.ReplaceFile(
      "data/dialogs/options_show.anim",
      testing_support::FirstShareOf(testing_support::BuiltDataFile("data/dialogs/options_show.anim"), 0.5));
}

void DialogSettingsCutShort(LinkedGameData& data) {
  data.ReplaceFile("data/game.xml",
                   testing_support::FirstShareOf(testing_support::BuiltDataFile("data/game.xml"), 0.5));
}

void EffectsCutShort(LinkedGameData& data) {
  data.ReplaceFile("kp/fx/fx2.ptc",
                   testing_support::FirstShareOf(testing_support::BuiltDataFile("kp/fx/fx2.ptc"), 0.5));
}

void EffectsAtlasCut(LinkedGameData& data) {
  data.ReplaceFile("kp/fx/fx2_atlas.png",
                   testing_support::PngCutInItsImageData(testing_support::BuiltDataFile("kp/fx/fx2_atlas.png")));
}

class DamagedDataNoticeTest : public DialogScenario, public ::testing::WithParamInterface<GoneWithout> {
 protected:
  void SetUp() override {
    GetParam().damage(data_.emplace());
    DialogScenario::SetUp();
  }

  std::string DataPath() const override { return data_->Path().string(); }

  // Past the logos, the first main menu's word of the damaged file, read
  // and closed.
  void ReadTheNotice() {
    ClickThroughTheLogos();
    PlayUntilTheFilesAreChecked();
    const TMessageBox* told = TopDialog<TMessageBox>();
    ASSERT_NE(told, nullptr) << "the player is told";
    EXPECT_FALSE(ShownTextHolding(*told->GetLayer(), GetParam().told).empty());
    ClickAt(At(*told->firstButton()));
  }

  std::optional<LinkedGameData> data_;
};

TEST_P(DamagedDataNoticeTest, TheFirstMainMenuTellsItOnceAndLeadsOn) {
  const GoneWithout& c = GetParam();
  ClickThroughTheLogos();
  Play(kFrameTime);
  ASSERT_NE(Top<HUDMainMenu>(), nullptr) << "the game goes on";
  EXPECT_EQ(TopDialog<TMessageBox>(), nullptr) << "the menu's first frame waits for no check";
  PlayUntilTheFilesAreChecked();
  // The profile as the start read it, written with the checks.
  const std::string stored = userFolder_.ReadFile(testing_support::kProfilePath);
  if (c.told) {
    const TMessageBox* told = TopDialog<TMessageBox>();
    ASSERT_NE(told, nullptr) << "the player is told";
    EXPECT_FALSE(ShownTextHolding(*told->GetLayer(), c.told).empty());
    SaveWindow(std::string("damaged_data_") + c.name + ".png");
    ClickAt(At(*told->firstButton()));
  }
  EXPECT_EQ(TopDialog<TMessageBox>(), nullptr) << (c.told ? "told in one message" : "nothing to tell");
  EXPECT_EQ(userFolder_.ReadFile(testing_support::kProfilePath), stored) << "nothing of the player's is written";

  // The unnamed player is asked a name, and leaves for the menu again.
  ClickListButton(*Top<HUDMainMenu>(), u"play");
  Play(kSettleSeconds);
  ASSERT_NE(Top<HUDModalInput>(), nullptr) << "the menu leads on";
  Key(SDL_SCANCODE_ESCAPE);
  Play(kSettleSeconds);
  ASSERT_NE(Top<HUDMainMenu>(), nullptr);
  EXPECT_EQ(TopDialog<TMessageBox>(), nullptr) << "told once";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDataNoticeTest,
    ::testing::Values(
        GoneWithout{"SettingsCutShort", SettingsCutShort, u"The game's settings kp/config.xml could not be read"},
        GoneWithout{"SettingsWithoutFeatures", SettingsWithoutFeatures, nullptr},
        GoneWithout{"CatalogueGone", CatalogueGone, u"The ember store's catalogue kp/inapp.xml could not be read"},
        GoneWithout{"SoundSheetEmpty", SoundSheetEmpty, u"The game's sound sheet kp/sounds_sheet.csv could not be read"},
        GoneWithout{"SoundSheetWithoutVolumes", SoundSheetWithoutVolumes, nullptr},
        GoneWithout{"ASoundCutShort", ASoundCutShort, u"The sound kp/data/sound/ui_click.ogg could not be read"},
        GoneWithout{"MenuMusicDamaged", MenuMusicDamaged,
                    u"The sound kp/data/music/main_menu.ogg could not be read"},
        GoneWithout{"SoundsGone", SoundsGone, u"The sounds kp/data/sound/ui_click.ogg and 35 more could not be read"},
        GoneWithout{"AFolderForTheLessons", AFolderForTheLessons, u"The lessons kp/tutorial.xml could not be read"},
        GoneWithout{"LessonPicturesCut", LessonPicturesCut, u"The lessons kp/data/tutorial could not be read"},
        GoneWithout{"SkipButtonGone", SkipButtonGone, u"The lessons kp/data/tutorial/skip could not be read"},
        GoneWithout{"SoundSheetCutShort", SoundSheetCutShort,
                    u"The game's sound sheet kp/sounds_sheet.csv was cut short"},
        GoneWithout{"SoundSheetWithoutARow", SoundSheetWithoutARow,
                    u"The game's sound sheet kp/sounds_sheet.csv has no sound for tower10001shot"},
        GoneWithout{"PackWithAByteOfASoundChanged", PackedSoundChanged,
                    u"The sound kp/data/sound/ui_click.ogg could not be read"},
        GoneWithout{"DialogAnimationCut", DialogAnimationCut,
                    u"The dialogs' animations data/dialogs/options_show.anim could not be read"},
        GoneWithout{"DialogSettingsCutShort", DialogSettingsCutShort,
                    u"The dialogs' animations data/game.xml could not be read"},
        GoneWithout{"EffectsCutShort", EffectsCutShort, u"The game's effects kp/fx/fx2.ptc could not be read"},
        GoneWithout{"EffectsAtlasCut", EffectsAtlasCut, u"The game's effects kp/fx/fx2_atlas could not be read"}),
    testing_support::RowName());
// clang-format on

// The dialogs' animations damaged: the game, which ended as its window
// opened, goes on, and the options open at once, without their animation.
using DialogsUnreadableTest = DamagedDataNoticeTest;

TEST_P(DialogsUnreadableTest, TheOptionsOpenWithoutTheirAnimation) {
  ASSERT_NO_FATAL_FAILURE(ReadTheNotice());
  ClickListButton(*Top<HUDMainMenu>(), u"options");
  Play(kFrameTime);
  const OptionsDialog* options = TopDialog<OptionsDialog>();
  ASSERT_NE(options, nullptr) << "the options open";
  EXPECT_EQ(options->GetEffects(), nullptr);
  SaveWindow(std::string("dialogs_unreadable_") + GetParam().name + ".png");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Animations, DialogsUnreadableTest,
    ::testing::Values(
        GoneWithout{"DialogAnimationCut", DialogAnimationCut,
                    u"The dialogs' animations data/dialogs/options_show.anim could not be read"},
        GoneWithout{"DialogSettingsCutShort", DialogSettingsCutShort,
                    u"The dialogs' animations data/game.xml could not be read"}),
    testing_support::RowName());
// clang-format on

// A new warden, whose lessons are on, meets the first level as the lessons'
// pictures stand: with them gone for the run, the level plays from its
// start, never held behind a lesson's page without its panel or its way
// out, and the lessons stay on for the warden once the game is mended.
class LessonsUnreadableTest : public DamagedDataNoticeTest {
 protected:
  std::string StartProfile() const override {
    std::string profile = DamagedDataNoticeTest::StartProfile();
    profile.replace(profile.find("avail=\"0\""), 9, "avail=\"1\"");
    return profile;
  }
};

TEST_P(LessonsUnreadableTest, ANewWardenPlaysTheFirstLevelWithoutThem) {
  ASSERT_NO_FATAL_FAILURE(ReadTheNotice());
  ClickListButton(*Top<HUDMainMenu>(), u"play");
  Play(kSettleSeconds);
  const HUDModalInput* name = Top<HUDModalInput>();
  ASSERT_NE(name, nullptr) << "a new warden is asked their name first";
  ClickListButton(*name, u"ok");
  Play(kSettleSeconds);
  ASSERT_NE(Top<HUDEpisodeSelectIOS>(), nullptr);
  ClickNamed(*Top<HUDEpisodeSelectIOS>(), u"play");
  Play(kSettleSeconds);
  ASSERT_NO_FATAL_FAILURE(ClickPlate(0));
  ReadTheCards();
  Play(kSettleSeconds);

  const KpTutorial& tutorial = *KpTutorial::instance();
  EXPECT_EQ(map().screenState, kScreenPlay);
  EXPECT_FALSE(tutorial.isShown()) << "no page shows";
  EXPECT_EQ(tutorial.skipButton(), nullptr);
  EXPECT_EQ(map().gameSpeed, 1.0f) << "the level runs";
  EXPECT_EQ(hud().blockUiLevel, 0);
  SaveWindow(std::string("lessons_unreadable_") + GetParam().name + ".png");
  EXPECT_TRUE(map().profile->isTutorialAvailable());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pictures, LessonsUnreadableTest,
    ::testing::Values(
        GoneWithout{"LessonPicturesCut", LessonPicturesCut, u"The lessons kp/data/tutorial could not be read"},
        GoneWithout{"SkipButtonGone", SkipButtonGone, u"The lessons kp/data/tutorial/skip could not be read"}),
    testing_support::RowName());
// clang-format on

}  // namespace
}  // namespace dialog_test
