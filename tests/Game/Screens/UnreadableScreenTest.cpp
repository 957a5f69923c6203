// A screen whose layout is damaged, its list of layers or a picture of it
// anywhere in its file, or the strips it shows beside it on a wide display,
// asked for by the player's click: the click is answered with a message, the
// player stays on the screen they clicked on, and that screen still leads on.
// A level's result window that cannot open leads on to the levels, the
// result kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Layer/TextLayer.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalInput.h"
#include "Game/Screens/TarnwickButton.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/BuiltDataFiles.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/DamagedPictures.h"
#include "tests/Support/LinkedGameData.h"

namespace dialog_test {
namespace {

// Damages the layout in kp/ of that folder, or its picture file of that name.
using Damage = void (*)(testing_support::LinkedGameData& data, const std::string& folder, const char* picture);

struct UnreadableScreen {
  const char* name;
  // The layer folder in kp/ whose list of layers or picture is damaged.
  const char* layout;
  // The picture file of that folder, when it is the picture.
  const char* picture;
  Damage damage;
  // Buttons clicked from the main menu to the screen the opener stands on.
  std::vector<const char16_t*> way;
  int stateOfTheWay;
  const char16_t* opener;
  // A button of the same screen that leads on, and where.
  const char16_t* onward;
  int stateOnward;
};

void PrintTo(const UnreadableScreen& c, std::ostream* out) { *out << c.name; }

constexpr DesignPoint kGreetingStrip{512.0f, 745.0f};

void DamagedLayerList(testing_support::LinkedGameData& data, const std::string& folder, const char*) {
  data.ReplaceFile("kp/" + folder + "/layers.xml", "<Layers><Layer name=\"back");
}

// Bytes of no picture format, under a picture's name.
void NotAPicture(testing_support::LinkedGameData& data, const std::string& folder, const char* picture) {
  data.ReplaceFile("kp/" + folder + "/" + picture, "\x13\x9c\xf1\x07 not a picture \x88\x02\xfe");
}

void CrcErrorInItsImageData(testing_support::LinkedGameData& data, const std::string& folder, const char* picture) {
  const std::string path = "kp/" + folder + "/" + picture;
  data.ReplaceFile(path, testing_support::PngFailingItsChecksum(testing_support::BuiltDataFile(path)));
}

void CutInItsImageData(testing_support::LinkedGameData& data, const std::string& folder, const char* picture) {
  const std::string path = "kp/" + folder + "/" + picture;
  data.ReplaceFile(path, testing_support::PngCutInItsImageData(testing_support::BuiltDataFile(path)));
}

// The layout's atlas given as a JPEG whose file ends in the middle of its
// scan.
void JpegCutInItsScan(testing_support::LinkedGameData& data, const std::string& folder, const char* picture) {
  const std::string png = picture;
  const std::string jpeg = png.substr(0, png.rfind('.')) + ".jpg";
  std::string layers = testing_support::BuiltDataFile("kp/" + folder + "/layers.xml");
  for (std::size_t at = layers.find(png); at != std::string::npos; at = layers.find(png, at))
    layers.replace(at, png.size(), jpeg);
  data.ReplaceFile("kp/" + folder + "/layers.xml", layers);
  std::ifstream fixture(std::filesystem::path(__FILE__).parent_path() / "../../Platform/Fixtures/Images/picture.jpg",
                        std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(fixture), std::istreambuf_iterator<char>()};
  data.ReplaceFile("kp/" + folder + "/" + jpeg, whole.substr(0, whole.size() * 3 / 5));
}

class UnreadableScreenTest : public DialogScenario, public ::testing::WithParamInterface<UnreadableScreen> {
 protected:
  void SetUp() override {
    const UnreadableScreen& c = GetParam();
    c.damage(data_.emplace(), c.layout, c.picture);
    DialogScenario::SetUp();
    RecordLog();
  }

  std::string DataPath() const override { return data_->Path().string(); }

  // On a list of buttons or among a screen's own; the main menu's greeting
  // strip opens the profiles.
  void ClickButton(const char16_t* name) {
    if (std::u16string_view(name) == u"profile")
      Click(kGreetingStrip);
    else if (const auto* list = Top<HUDButtonListWindow>())
      ClickListButton(*list, name);
    else if (const HUDWindow* screen = hud().topWindow())
      ClickNamed(*screen, name);
    Play(kSettleSeconds);
  }

  std::optional<testing_support::LinkedGameData> data_;
};

TEST_P(UnreadableScreenTest, TheClickIsAnsweredWithAMessageAndThePlayerGoesOnFromWhereTheyWere) {
  const UnreadableScreen& c = GetParam();
  ClickThroughTheLogos();
  // The start's own save of the profile, made once the first main menu
  // shows, is not the refused screen's.
  PlayUntilTheFilesAreChecked();
  // A named player: play leads to the episodes.
  map().profile->createProfile(u"Mira");
  for (const char16_t* button : c.way) ClickButton(button);
  ASSERT_EQ(map().screenState, c.stateOfTheWay);
  ASSERT_NE(hud().topWindow(), nullptr);
  // The menus on the way to the levels are let go for the next screen and
  // made again when it is refused: the same screen, not the same window.
  const std::type_index screen = typeid(*hud().topWindow());
  const std::string stored = userFolder_.ReadFile(testing_support::kProfilePath);

  ClickButton(c.opener);
  const TMessageBox* message = TopDialog<TMessageBox>();
  ASSERT_NE(message, nullptr) << "the click is answered";
  const base::WString unreadable = LocalStrings::Instance()->getString(u"screen_unreadable");
  EXPECT_EQ(ShownTextHolding(*message->GetLayer(), unreadable), unreadable);
  EXPECT_EQ(map().screenState, c.stateOfTheWay);
  ASSERT_NE(hud().topWindow(), nullptr);
  EXPECT_EQ(typeid(*hud().topWindow()), screen) << "the screen clicked on stays";
  EXPECT_TRUE(Logged(base::ToWide(std::string("kp/") + c.layout, base::kEncodingUtf8)));
  SaveWindow(std::string("unreadable_") + c.name + ".png");

  ClickAt(At(*message->firstButton()));
  EXPECT_EQ(TopDialog<TMessageBox>(), nullptr);
  EXPECT_EQ(userFolder_.ReadFile(testing_support::kProfilePath), stored) << "the screen refused leaves no mark";
  ClickButton(c.onward);
  EXPECT_EQ(map().screenState, c.stateOnward);
  ASSERT_NE(hud().topWindow(), nullptr);
  EXPECT_NE(typeid(*hud().topWindow()), screen);
}

// A new player names themselves on the way to the episodes, whose screen
// cannot be read: the menu, let go before the episodes made their pictures,
// is made again under the message, and the name given stays.
class EpisodesUnreadableAfterTheNameTest : public DialogScenario {
 protected:
  void SetUp() override {
    DamagedLayerList(data_.emplace(), "episode_select", nullptr);
    DialogScenario::SetUp();
  }

  std::string DataPath() const override { return data_->Path().string(); }

  std::optional<testing_support::LinkedGameData> data_;
};

TEST_F(EpisodesUnreadableAfterTheNameTest, TheMenuIsMadeAgainUnderTheMessageAndAnswers) {
  ClickThroughTheLogos();
  Play(kFrameTime);
  ClickListButton(*Top<HUDMainMenu>(), u"play");
  Play(kFrameTime);
  const HUDModalInput* name = Top<HUDModalInput>();
  ASSERT_NE(name, nullptr) << "a new player is asked their name first";
  ClickListButton(*name, u"ok");
  Play(kSettleSeconds);

  const TMessageBox* message = TopDialog<TMessageBox>();
  ASSERT_NE(message, nullptr) << "the click is answered";
  EXPECT_EQ(map().screenState, kScreenMainMenu);
  const HUDMainMenu* menu = Top<HUDMainMenu>();
  ASSERT_NE(menu, nullptr) << "the menu under the message";
  EXPECT_FALSE(map().profile->getDisplayName().empty()) << "the name given stays";
  SaveWindow("unreadable_episodes_after_the_name.png");

  ClickAt(At(*message->firstButton()));
  EXPECT_EQ(TopDialog<TMessageBox>(), nullptr);
  ClickListButton(*menu, u"shop");
  Play(kSettleSeconds);
  EXPECT_EQ(map().screenState, kScreenUpgradeShop) << "the menu made again answers";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Screens, UnreadableScreenTest,
    ::testing::Values(
        UnreadableScreen{"Options", "options", nullptr, DamagedLayerList, {}, kScreenMainMenu, u"options", u"play",
                         kScreenEpisodes},
        UnreadableScreen{"Shop", "shop", nullptr, DamagedLayerList, {}, kScreenMainMenu, u"shop", u"play",
                         kScreenEpisodes},
        UnreadableScreen{"Episodes", "episode_select", nullptr, DamagedLayerList, {}, kScreenMainMenu, u"play",
                         u"shop", kScreenUpgradeShop},
        UnreadableScreen{"LevelSelect", "level_select", nullptr, DamagedLayerList, {u"play"}, kScreenEpisodes, u"play",
                         u"back", kScreenMainMenu},
        UnreadableScreen{"WardensBookPicture", "data/profiles", "profiles.png", NotAPicture, {}, kScreenMainMenu,
                         u"profile", u"play", kScreenEpisodes},
        UnreadableScreen{"LevelSelectPicture", "level_select", "level_select.png", NotAPicture, {u"play"},
                         kScreenEpisodes, u"play", u"back", kScreenMainMenu},
        UnreadableScreen{"OptionsPicture", "options", "options.png", NotAPicture, {}, kScreenMainMenu, u"options",
                         u"play", kScreenEpisodes},
        UnreadableScreen{"LevelSelectPictureFailingItsChecksum", "level_select", "level_select.png",
                         CrcErrorInItsImageData, {u"play"}, kScreenEpisodes, u"play", u"back", kScreenMainMenu},
        UnreadableScreen{"OptionsPictureCutInItsImageData", "options", "options.png", CutInItsImageData, {},
                         kScreenMainMenu, u"options", u"play", kScreenEpisodes},
        UnreadableScreen{"WardensBookPictureFailingItsChecksum", "data/profiles", "profiles.png",
                         CrcErrorInItsImageData, {}, kScreenMainMenu, u"profile", u"play", kScreenEpisodes},
        UnreadableScreen{"ShopPictureAsAJpegCutInItsScan", "shop", "shop.png", JpegCutInItsScan, {}, kScreenMainMenu,
                         u"shop", u"play", kScreenEpisodes},
        // The strips beside the screens narrower than a wide display, but for
        // the episodes, which carry their own.
        UnreadableScreen{"SidesFailingTheirChecksumBesideTheLevels", "data/sides", "sides.png", CrcErrorInItsImageData,
                         {u"play"}, kScreenEpisodes, u"play", u"back", kScreenMainMenu},
        UnreadableScreen{"SidesCutBesideTheShop", "data/sides", "sides.png", CutInItsImageData, {}, kScreenMainMenu,
                         u"shop", u"play", kScreenEpisodes},
        UnreadableScreen{"SidesGoneBesideTheWardensBook", "data/sides", nullptr, DamagedLayerList, {},
                         kScreenMainMenu, u"profile", u"play", kScreenEpisodes}),
    testing_support::RowName());
// clang-format on

struct RefusedResult {
  const char* name;
  // The debug key that ends the level.
  SDL_Scancode key;
  int stars;
};

void PrintTo(const RefusedResult& c, std::ostream* out) { *out << c.name; }

// The window settles the level as it is made: a window refused then left the
// player on the ended level, paused and able to build, and its pause menu's
// way out warned that the stored progress would be lost.
class RefusedResultTest : public DialogScenario, public ::testing::WithParamInterface<RefusedResult> {
 protected:
  void SetUp() override {
    data_.emplace(std::set<std::string>{"ui_levelresult"});
    data_->WriteFile("kp/ui_levelresult/layers.xml", "<Layers><Layer name=\"back");
    DialogScenario::SetUp();
  }

  std::string DataPath() const override { return data_->Path().string(); }

  std::optional<testing_support::LinkedGameData> data_;
};

TEST_P(RefusedResultTest, TheLevelEndsOnTheLevelSelectWithItsResultKept) {
  const RefusedResult& c = GetParam();
  ClickThroughTheLogos();
  Play(kFrameTime);
  map().profile->createProfile(u"Mira");
  ClickListButton(*Top<HUDMainMenu>(), u"play");
  Play(kSettleSeconds);
  ASSERT_NE(Top<HUDEpisodeSelectIOS>(), nullptr);
  ClickNamed(*Top<HUDEpisodeSelectIOS>(), u"play");
  Play(kFrameTime);
  ASSERT_NO_FATAL_FAILURE(ClickPlate(0));
  ReadTheCards();
  const int mode = map().difficultyMode;
  map().debugKeysEnabled = true;

  Key(c.key);
  Play(kSettleSeconds);
  EXPECT_EQ(map().screenState, kScreenLevelSelect);
  ASSERT_NE(Top<HUDLevelSelect>(), nullptr) << "on to the levels";
  EXPECT_TRUE(map().spots.empty()) << "the level is let go";
  const TMessageBox* message = TopDialog<TMessageBox>();
  ASSERT_NE(message, nullptr) << "the player is told";
  const base::WString unreadable = LocalStrings::Instance()->getString(u"screen_unreadable");
  EXPECT_EQ(ShownTextHolding(*message->GetLayer(), unreadable), unreadable);
  EXPECT_EQ(map().profile->getLevelResult(0, 0, mode).stars, c.stars) << "the result is kept";
  EXPECT_EQ(map().profile->isLevelOpen(0, 1, mode), c.stars > 0);
  SaveWindow(std::string("result_refused_") + c.name + ".png");

  ClickAt(At(*message->firstButton()));
  ASSERT_NO_FATAL_FAILURE(ClickPlate(c.stars > 0 ? 1 : 0));
  EXPECT_EQ(map().levelIndex, c.stars > 0 ? 1 : 0) << "the levels lead on";
  EXPECT_NE(map().screenState, kScreenLevelSelect);
}

INSTANTIATE_TEST_SUITE_P(Ends, RefusedResultTest,
                         ::testing::Values(RefusedResult{"Won", SDL_SCANCODE_W, 3},
                                           RefusedResult{"Lost", SDL_SCANCODE_L, 0}),
                         testing_support::RowName());

}  // namespace
}  // namespace dialog_test
