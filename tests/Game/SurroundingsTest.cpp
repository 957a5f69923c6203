// The whole game on a machine gone wrong around it. With a per-user folder it
// may not write to, a disk that fills up during play or a sheet cut short,
// the game reaches its main menu through its logos as a player's clicks take
// it, and again after the player closes and restarts it, and the menu
// answers the player; a save that fails is told on the way. Without what it
// cannot start without (its pack empty, unreadable, cut short, or with a byte
// of its directory, its texts or its main menu changed; the texts, the
// episodes, the unlocks or the upgrades gone, not a file or damaged; a name
// one of them gives that another lacks; the main menu's layout gone, or a
// picture of it unreadable once the logos end) the start ends with the
// reason in a box and the log and a failure code.
// The player's profile is never lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Base/FileStream.h"
#include "Core/Base/Log.h"
#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/Profiles.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalInput.h"
#include "Platform/MessageBox.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/BuiltDataFiles.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/DamagedPictures.h"
#include "tests/Support/FileSizeLimit.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/LinkedGameData.h"
#include "tests/Support/PackedGameData.h"
#include "tests/Support/PermissionsEnforced.h"
#include "tests/Support/RecordingLogOutput.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LinkedGameData;

// Less than any profiles document: every save runs out of room.
constexpr rlim_t kRoomLeftOnTheDisk = 64;

bool AnyHolds(const std::vector<base::WString>& lines, const base::WString& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const base::WString& line) { return line.find(text) != line.npos; });
}

// The build's own pack, where the data holds one, is linked: it is never
// written through the link.
void EmptyPack(LinkedGameData& data) {
  fs::remove(data.Path() / "data.dat");
  data.WriteFile("data.dat", {});
}

void UnreadablePack(LinkedGameData& data) { fs::permissions(testing_support::PackBuiltData(data), fs::perms::none); }

void DamagePackedMainMenu(LinkedGameData& data) {
  const fs::path pack = testing_support::PackBuiltData(data);
  const file::PackEntry entry = testing_support::PackedEntry(pack, u"main_menu.psd");
  std::fstream bytes(pack, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekp(entry.offset + entry.size / 4);
  const std::string noise(entry.size / 2, '\xA5');
  bytes.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

// Cut short where the units sheet begins, and the files after it with it.
void CutPackShort(LinkedGameData& data) {
  const fs::path pack = testing_support::PackBuiltData(data);
  fs::resize_file(pack, testing_support::PackedEntry(pack, u"units_sheet.csv").offset);
}

void CutUnitsSheetShort(LinkedGameData& data) {
  std::ifstream in(fs::path(LF_GAME_DATA_ROOT) / "kp/units_sheet.csv", std::ios::binary);
  const std::string sheet{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  data.WriteFile("kp/units_sheet.csv", sheet.substr(0, sheet.size() / 2));
}

struct Surroundings {
  const char* name;
  // Entries directly in kp/ that the data goes without, or that damage
  // writes anew.
  std::set<std::string> leftOut;
  // What goes wrong in a copy of the built data. The game reads the build's
  // own data when neither this nor leftOut is given.
  std::function<void(LinkedGameData& data)> damage;
  bool readOnlyUserFolder;
  bool diskFillsUp;
  // What the log says of it.
  std::vector<base::WString> logged;
  // What the player is told of the first save that fails.
  const char16_t* told;
};

void PrintTo(const Surroundings& c, std::ostream* out) { *out << c.name; }

class SurroundingsTest : public dialog_test::DialogScenario, public ::testing::WithParamInterface<Surroundings> {
 protected:
  void SetUp() override {
    const Surroundings& c = GetParam();
    if (c.damage || !c.leftOut.empty()) {
      LinkedGameData& data = data_.emplace(c.leftOut);
      if (c.damage) c.damage(data);
    }
    userFolder_.WriteFile(testing_support::kProfilePath, testing_support::FullProfile());
    if (c.readOnlyUserFolder) {
      enforced_.emplace();
      fs::permissions(UserDataFolder(), fs::perms::owner_write, fs::perm_options::remove);
      permissionsBind_ = !std::ofstream(UserDataFolder() / "probe").is_open();
    }
    // Heard from the start on, the log file being one of what may fail.
    RecordLog();
    DialogScenario::SetUp();
  }

  void TearDown() override {
    DialogScenario::TearDown();
    fs::permissions(UserDataFolder(), fs::perms::owner_write, fs::perm_options::add);
  }

  std::string StartProfile() const override { return {}; }
  std::string DataPath() const override { return data_ ? data_->Path().string() : LF_GAME_DATA_ROOT; }

  fs::path UserDataFolder() const { return (userFolder_.Path() / testing_support::kProfilePath).parent_path(); }

  // The menu answers: play asks the unnamed player for a name. A save that
  // fails on the way, the first as the first menu shows, is told first.
  void ExpectMainMenu(const std::string& picture, const char16_t* told) {
    ClickThroughTheLogos();
    PlayUntilTheFilesAreChecked();
    if (told) {
      const TMessageBox* message = TopDialog<TMessageBox>();
      ASSERT_NE(message, nullptr) << "the failed save is told";
      EXPECT_FALSE(ShownTextHolding(*message->GetLayer(), told).empty());
      ClickAt(At(*message->firstButton()));
    }
    EXPECT_EQ(map().screenState, kScreenMainMenu);
    const HUDMainMenu* menu = Top<HUDMainMenu>();
    ASSERT_NE(menu, nullptr);
    if (!picture.empty()) SaveWindow(picture);
    ClickListButton(*menu, u"play");
    Play(kFrameTime);
    EXPECT_EQ(map().screenState, kScreenProfileCreate);
    EXPECT_NE(Top<HUDModalInput>(), nullptr);
  }

  std::optional<LinkedGameData> data_;
  std::optional<testing_support::PermissionsEnforced> enforced_;
  bool permissionsBind_ = true;
};

TEST_P(SurroundingsTest, TheGameReachesItsMainMenuAndThePlayersProfileIsKept) {
  const Surroundings& c = GetParam();
  if (!permissionsBind_) GTEST_SKIP() << "permissions do not bind this user";
  ASSERT_NO_FATAL_FAILURE(
      ExpectMainMenu(std::string("surroundings_") + c.name + ".png", c.readOnlyUserFolder ? c.told : nullptr));
  // The prototype sheets are read with the level that plays them.
  map().loadLevel();
  const std::string stored = userFolder_.ReadFile(testing_support::kProfilePath);
  {
    std::optional<testing_support::FileSizeLimit> full;
    if (c.diskFillsUp) full.emplace(kRoomLeftOnTheDisk);
    // The player closes the game and starts it again.
    RestartGame();
    Deliver(8);
    ASSERT_NO_FATAL_FAILURE(ExpectMainMenu({}, c.told));
  }
  for (const base::WString& text : c.logged) EXPECT_TRUE(Logged(text)) << base::ToNarrow(text, base::kEncodingUtf8);
  EXPECT_EQ(file::Profiles::Instance()->GetCurrentProfileName(), u"p");
  if (c.readOnlyUserFolder || c.diskFillsUp) {
    EXPECT_EQ(userFolder_.ReadFile(testing_support::kProfilePath), stored) << "nothing could be saved";
    EXPECT_FALSE(fs::exists(UserDataFolder() / "profiles.xml.tmp"));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SurroundingsTest,
    ::testing::Values(
        Surroundings{"ReadOnlyUserFolder", {}, {}, true, false,
                     {u"log.html' cannot be written", u"Profiles cannot be saved"}, u"is read-only"},
        Surroundings{"DiskFillsUpDuringPlay", {}, {}, false, true, {u"Profiles cannot be saved"},
                     u"there is no room left"},
        Surroundings{"SheetCutShort", {"units_sheet.csv"}, CutUnitsSheetShort, false, false,
                     {u"kp/units_sheet.csv: a row has fewer fields than the header"}, nullptr}),
    testing_support::RowName());
// clang-format on

struct MissingStartData {
  const char* name;
  std::set<std::string> leftOut;
  std::function<void(LinkedGameData& data)> damage;
  // What the player reads in the box.
  const char16_t* reason;
  // What the log says of it before.
  const char16_t* cause;
};

void PrintTo(const MissingStartData& c, std::ostream* out) { *out << c.name; }

class MissingStartDataTest : public framework_test::TestGameFixture,
                             public ::testing::WithParamInterface<MissingStartData> {
 protected:
  void SetUp() override {
    TestGameFixture::SetUp();
    const MissingStartData& c = GetParam();
    data_.emplace(c.leftOut);
    if (c.damage) c.damage(*data_);
    userFolder_.WriteFile(testing_support::kProfilePath, testing_support::FullProfile());
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
    platform::OverrideErrorBox(
        [this](const std::string& caption, const std::string& text) { boxes_.push_back(caption + ": " + text); });
  }

  void TearDown() override {
    TestGameFixture::TearDown();
    platform::OverrideErrorBox({});
  }

  bool Logged(const base::WString& text) const { return AnyHolds(log_, text); }

  std::optional<LinkedGameData> data_;
  std::vector<std::string> boxes_;
  std::vector<base::WString> log_;
};

TEST_P(MissingStartDataTest, TheStartEndsWithTheReasonInABoxAndTheLogAndAFailureCode) {
  const MissingStartData& c = GetParam();
  const std::string stored = userFolder_.ReadFile(testing_support::kProfilePath);
  framework_test::TestGame::NextHooks().create = [] { return new Game; };
  auto& game = static_cast<Game&>(*app::Application::Instance());
  game.SetArguments({u"--data_path", base::ToWide(data_->Path().string(), base::kEncodingUtf8)});
  ASSERT_EQ(game.PlatformInit(), QL_OK);
  {
    const testing_support::PermissionsEnforced enforced;
    const fs::path pack = data_->Path() / "data.dat";
    if (fs::exists(pack) && fs::status(pack).permissions() == fs::perms::none && std::ifstream(pack).is_open())
      GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_EQ(game.Init(), QL_FAIL);
  }
  EXPECT_TRUE(game.IsFinishing());
  EXPECT_EQ(game.GetExitCode(), 1);
  EXPECT_EQ(game.GetRender(), nullptr) << "no window opens";
  const std::string reason = base::ToNarrow(c.reason, base::kEncodingUtf8);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_.front().find(reason), std::string::npos) << boxes_.front();
  EXPECT_TRUE(Logged(c.cause)) << base::ToNarrow(c.cause, base::kEncodingUtf8);
  EXPECT_TRUE(Logged(u"The game cannot start: " + base::WString(c.reason)));
  SingletonRegistry::Shutdown();
  EXPECT_EQ(userFolder_.ReadFile(testing_support::kProfilePath), stored) << "the player's profile is kept";
}

constexpr const char16_t* kPackUnreadable = u"The game's data file data.dat is damaged or cannot be read.";
constexpr const char16_t* kMainMenuUnreadable = u"The main menu's layout kp/main_menu is missing or damaged.";
constexpr const char16_t* kTextsUnreadable = u"The game's file kp/strings_en.csv is missing or damaged.";
constexpr const char16_t* kEpisodesUnreadable = u"The game's file kp/setup_sheet.csv is missing or damaged.";
constexpr const char16_t* kUnlocksUnreadable = u"The game's file kp/unlocks.csv is missing or damaged.";
constexpr const char16_t* kUpgradesUnreadable = u"The game's file kp/upgrades.xml is missing or damaged.";

// Bytes of a picture where the episodes' sheet should be: no line of it is
// an episode's.
void EpisodesNotText(LinkedGameData& data) {
  data.WriteFile("kp/setup_sheet.csv", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20));
}

void AFolderForTheUnlocks(LinkedGameData& data) { fs::create_directory(data.Path() / "kp/unlocks.csv"); }

// One byte of a packed file changed since the game was packed.
void PackedTextsChanged(LinkedGameData& data) { testing_support::PackWithAByteChanged(data, u"strings_en.csv"); }

void PackedMainMenuChanged(LinkedGameData& data) { testing_support::PackWithAByteChanged(data, u"main_menu.psd"); }

// A byte of the pack's directory changed: in the name of its first file,
// where the names still stand in order.
void PackDirectoryChanged(LinkedGameData& data) {
  testing_support::FlipPackByte(testing_support::PackBuiltData(data), 20);
}

// The texts' file replaced by a picture's bytes.
void TextsNotText(LinkedGameData& data) {
  data.WriteFile("kp/strings_en.csv", testing_support::BuiltDataFile("kp/data/sides/sides.png"));
}

// The built texts with one text changed by the edit, or left out.
void TextsEdited(LinkedGameData& data, const std::string& from, const std::string& to) {
  std::string texts = testing_support::BuiltDataFile("kp/strings_en.csv");
  const std::size_t at = texts.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "the texts lack " << from;
  data.WriteFile("kp/strings_en.csv", texts.replace(at, from.size(), to));
}

void TextsCutShort(LinkedGameData& data) {
  data.WriteFile("kp/strings_en.csv",
                 testing_support::FirstShareOf(testing_support::BuiltDataFile("kp/strings_en.csv"), 0.5));
}

void AButtonsKeyChanged(LinkedGameData& data) { TextsEdited(data, "\nb2_play;", "\nb2_plby;"); }

// A card's text left out.
void AnUnlockCardsTextGone(LinkedGameData& data) { TextsEdited(data, "\nunlock_20000;", "\n#unlock_20000;"); }

void ALessonAsksForATextTheTableLacks(LinkedGameData& data) {
  std::string lessons = testing_support::BuiltDataFile("kp/tutorial.xml");
  lessons.replace(lessons.find("string=\"tut_2\""), 14, "string=\"tut_99\"");
  data.WriteFile("kp/tutorial.xml", lessons);
}

// The built setup sheet with the edit; each of the sheet's lines ends.
void SetupEdited(LinkedGameData& data, const std::string& from, const std::string& to) {
  std::string setup = testing_support::BuiltDataFile("kp/setup_sheet.csv");
  const std::size_t at = setup.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "the setup sheet lacks " << from;
  data.WriteFile("kp/setup_sheet.csv", setup.replace(at, from.size(), to));
}

// The line end after the header comment turned into a separator by one
// changed byte: the comment swallows the first episode's row.
void SetupHeaderSwallowsTheFirstEpisode(LinkedGameData& data) { SetupEdited(data, "unused\n0;", "unused;0;"); }

void SetupPromisesALevelThatIsNotThere(LinkedGameData& data) { SetupEdited(data, "\n1;5;2;9;0", "\n1;6;2;9;0"); }

void SetupCutShort(LinkedGameData& data) {
  const std::string setup = testing_support::BuiltDataFile("kp/setup_sheet.csv");
  data.WriteFile("kp/setup_sheet.csv", setup.substr(0, setup.size() - 3));
}

void UnlocksCutShort(LinkedGameData& data) {
  data.WriteFile("kp/unlocks.csv",
                 testing_support::FirstShareOf(testing_support::BuiltDataFile("kp/unlocks.csv"), 0.7));
}

void UnlocksWithoutTheirLastLine(LinkedGameData& data) {
  std::string unlocks = testing_support::BuiltDataFile("kp/unlocks.csv");
  unlocks.erase(unlocks.rfind('\n', unlocks.size() - 2) + 1);
  data.WriteFile("kp/unlocks.csv", unlocks);
}

void UnlocksOpenATowerTheSheetsLack(LinkedGameData& data) {
  std::string unlocks = testing_support::BuiltDataFile("kp/unlocks.csv");
  unlocks.replace(unlocks.find("0;1;20000"), 9, "0;1;50000");
  data.WriteFile("kp/unlocks.csv", unlocks);
}

void TowersSheetEmpty(LinkedGameData& data) { data.WriteFile("kp/towers_sheet.csv", ""); }

void UpgradesCutShort(LinkedGameData& data) {
  data.WriteFile("kp/upgrades.xml",
                 testing_support::FirstShareOf(testing_support::BuiltDataFile("kp/upgrades.xml"), 0.5));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingStartDataTest,
    ::testing::Values(
        MissingStartData{"EmptyPack", {}, EmptyPack, kPackUnreadable, u"Pack file is damaged: not a pack"},
        MissingStartData{"UnreadablePack", {}, UnreadablePack, kPackUnreadable,
                         u"mounted as 'kp/' could not be read whole"},
        MissingStartData{"PackCutShort", {}, CutPackShort, kPackUnreadable,
                         u"mounted as 'kp/' could not be read whole"},
        MissingStartData{"PackWithADamagedMainMenu", {}, DamagePackedMainMenu, kMainMenuUnreadable,
                         u"'main_menu.psd' is damaged, its bytes fail their checksum"},
        MissingStartData{"PackWithAByteOfItsMainMenuChanged", {}, PackedMainMenuChanged, kMainMenuUnreadable,
                         u"'main_menu.psd' is damaged, its bytes fail their checksum"},
        MissingStartData{"PackWithAByteOfItsTextsChanged", {}, PackedTextsChanged, kTextsUnreadable,
                         u"'strings_en.csv' is damaged, its bytes fail their checksum"},
        MissingStartData{"PackWithAByteOfItsDirectoryChanged", {}, PackDirectoryChanged, kPackUnreadable,
                         u"Pack file is damaged: its directory fails its checksum"},
        MissingStartData{"TextsNotText", {"strings_en.csv"}, TextsNotText,
                         u"The game's texts kp/strings_en.csv are damaged: they hold what is not text.",
                         u"'kp/strings_en.csv' holds bytes that are not text"},
        MissingStartData{"TextsCutShort", {"strings_en.csv"}, TextsCutShort,
                         u"The game's texts kp/strings_en.csv lack the text \"", u"lack the text"},
        MissingStartData{"AButtonsKeyChanged", {"strings_en.csv"}, AButtonsKeyChanged,
                         u"The game's texts kp/strings_en.csv lack the text \"b2_play\".", u"b2_play"},
        MissingStartData{"AnUnlockCardsTextGone", {"strings_en.csv"}, AnUnlockCardsTextGone,
                         u"The game's texts kp/strings_en.csv lack the text \"unlock_20000\".", u"unlock_20000"},
        MissingStartData{"ALessonAsksForATextTheTableLacks", {"tutorial.xml"}, ALessonAsksForATextTheTableLacks,
                         u"The game's texts kp/strings_en.csv lack the text \"tut_99\", which kp/tutorial.xml "
                         u"asks for.", u"tut_99"},
        MissingStartData{"SetupHeaderSwallowsTheFirstEpisode", {"setup_sheet.csv"},
                         SetupHeaderSwallowsTheFirstEpisode,
                         u"The game's file kp/setup_sheet.csv has no row for episode 0.",
                         u"Setup sheet 'kp/setup_sheet.csv': line 1 has 6 cells, not 5; it is skipped"},
        MissingStartData{"SetupPromisesALevelThatIsNotThere", {"setup_sheet.csv"},
                         SetupPromisesALevelThatIsNotThere,
                         u"The game's level kp/levels_normal/level_02_06.xml, which kp/setup_sheet.csv promises, "
                         u"is missing.", u"level_02_06.xml"},
        MissingStartData{"SetupCutShort", {"setup_sheet.csv"}, SetupCutShort,
                         u"The game's file kp/setup_sheet.csv was cut short.",
                         u"Setup sheet 'kp/setup_sheet.csv': line 3 has 4 cells, not 5; it is skipped"},
        MissingStartData{"UnlocksCutShort", {"unlocks.csv"}, UnlocksCutShort,
                         u"The game's file kp/unlocks.csv was cut short.", u"was cut short"},
        MissingStartData{"UnlocksWithoutTheirLastLine", {"unlocks.csv"}, UnlocksWithoutTheirLastLine,
                         u"The game's file kp/unlocks.csv has no line for the level 2-5, which "
                         u"kp/setup_sheet.csv promises.", u"level 2-5"},
        MissingStartData{"TowersSheetEmpty", {"towers_sheet.csv"}, TowersSheetEmpty,
                         u"The game's file kp/towers_sheet.csv is missing or damaged.", u"towers_sheet.csv"},
        MissingStartData{"UnlocksOpenATowerTheSheetsLack", {"unlocks.csv"}, UnlocksOpenATowerTheSheetsLack,
                         u"The game's file kp/unlocks.csv opens 50000 on the level 1-2, which the towers sheet "
                         u"kp/towers_sheet.csv lacks.", u"50000"},
        MissingStartData{"MainMenuGone", {"main_menu.psd"}, {}, kMainMenuUnreadable, kMainMenuUnreadable},
        MissingStartData{"TextsGone", {"strings_en.csv"}, {}, kTextsUnreadable, kTextsUnreadable},
        MissingStartData{"EpisodesNotText", {"setup_sheet.csv"}, EpisodesNotText, kEpisodesUnreadable,
                         kEpisodesUnreadable},
        MissingStartData{"AFolderForTheUnlocks", {"unlocks.csv"}, AFolderForTheUnlocks, kUnlocksUnreadable,
                         kUnlocksUnreadable},
        MissingStartData{"UpgradesCutShort", {"upgrades.xml"}, UpgradesCutShort, kUpgradesUnreadable,
                         u"kp/upgrades.xml: the file is not readable XML"}),
    testing_support::RowName());
// clang-format on

struct DamagedPastTheLogos {
  const char* name;
  std::function<void(LinkedGameData& data)> damage;
  // What the player reads in the box.
  const char16_t* reason;
  // What the log says of it before.
  const char16_t* cause;
};

void PrintTo(const DamagedPastTheLogos& c, std::ostream* out) { *out << c.name; }

// The main menu is the first screen the player acts on, and every screen
// writes in the game's fonts: when a picture of the menu or a page of a font
// it writes in cannot be read, the menu is refused as any screen would be,
// and with no screen to go back to the program ends as a start with its
// main menu damaged does; a page of another font ends it as the first
// menu's idle share reads it.
class DamagedPastTheLogosTest : public dialog_test::DialogScenario,
                                public ::testing::WithParamInterface<DamagedPastTheLogos> {
 protected:
  void SetUp() override {
    GetParam().damage(data_.emplace());
    platform::OverrideErrorBox(
        [this](const std::string& caption, const std::string& text) { boxes_.push_back(caption + ": " + text); });
    RecordLog();
    DialogScenario::SetUp();
  }

  void TearDown() override {
    DialogScenario::TearDown();
    platform::OverrideErrorBox({});
  }

  std::string DataPath() const override { return data_->Path().string(); }

  std::optional<LinkedGameData> data_;
  std::vector<std::string> boxes_;
};

TEST_P(DamagedPastTheLogosTest, TheProgramEndsWithTheReasonInABoxTheLogAndAFailureCode) {
  const DamagedPastTheLogos& c = GetParam();
  const std::string stored = userFolder_.ReadFile(testing_support::kProfilePath);
  ClickThroughTheLogos();
  // At once for the menu's own pictures and fonts, the game's other fonts
  // as the first menu's idle share reads them.
  for (int frame = 0; frame < 600 && !game().IsFinishing(); ++frame) Play(kFrameTime);
  EXPECT_TRUE(game().IsFinishing());
  EXPECT_EQ(game().GetExitCode(), 1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_.front().find(base::ToNarrow(c.reason, base::kEncodingUtf8)), std::string::npos) << boxes_.front();
  EXPECT_TRUE(Logged(c.cause));
  EXPECT_TRUE(Logged(u"The game cannot start: " + base::WString(c.reason)));
  EXPECT_EQ(userFolder_.ReadFile(testing_support::kProfilePath), stored) << "nothing of the player's is written";
}

void MainMenuPictureNotAPicture(LinkedGameData& data) {
  data.RemoveFile("kp/main_menu.psd");
  data.WriteFile("kp/main_menu/layers.xml",
                 R"(<Layers><Layer name="back" x="0" y="0" width="1024" height="768"/></Layers>)");
  data.WriteFile("kp/main_menu/back.png", "\x89PNG\r\n\x1a\n then nothing a picture holds");
}

void FontPageFailingItsChecksum(LinkedGameData& data) {
  constexpr const char* kPage = "kp/data/fonts/main_80_0.png";
  data.ReplaceFile(kPage, testing_support::PngFailingItsChecksum(testing_support::BuiltDataFile(kPage)));
}

void TutorialFontPageFailingItsChecksum(LinkedGameData& data) {
  constexpr const char* kPage = "kp/data/fonts/main_32_1_0.png";
  data.ReplaceFile(kPage, testing_support::PngFailingItsChecksum(testing_support::BuiltDataFile(kPage)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPastTheLogosTest,
    ::testing::Values(
        DamagedPastTheLogos{"MainMenuPicture", MainMenuPictureNotAPicture, kMainMenuUnreadable,
                            u"Screen layout 'kp/main_menu' has 1 pictures that could not be read"},
        DamagedPastTheLogos{"FontPage", FontPageFailingItsChecksum,
                            u"The game's font kp/data/fonts/main_80 is missing or damaged.",
                            u"The font 'kp/data/fonts/main_80' is missing or cannot be read whole"},
        DamagedPastTheLogos{"PageOfAFontTheMenuDoesNotWriteIn", TutorialFontPageFailingItsChecksum,
                            u"The game's font kp/data/fonts/main_32_1 is missing or damaged.",
                            u"The font 'kp/data/fonts/main_32_1' is missing or cannot be read whole"}),
    testing_support::RowName());
// clang-format on

}  // namespace
