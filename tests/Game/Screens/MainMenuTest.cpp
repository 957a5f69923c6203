// The main menu reached through the logos, made while they play: each button
// and the greeting's strip lead where they should, the greeting names the
// player, the title follows the language, and a profile file that could not
// be read is owned up to once, when the menu shows, with why and where the old
// file is kept.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Core/File/Profiles.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Image.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/ScreenReturnMarkers.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/KpSplashScreens.h"
#include "Platform/GraphicsDevice.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Game/Screens/ScreenResolutions.h"
#include "tests/Game/Screens/WorkshopSaveScenario.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/WindowPicture.h"

namespace {

constexpr testing_support::DesignPoint kGreetingStrip{512.0f, 745.0f};

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

class MainMenuTest : public screens_test::MenuScenario {
 protected:
  HUDMainMenu& OpenMenu() {
    ClickThroughTheLogos();
    HUDMainMenu* menu = Top<HUDMainMenu>();
    EXPECT_NE(menu, nullptr);
    return *menu;
  }

  base::WString Greeting(const HUDMainMenu& menu) {
    for (const auto& [anchor, text] : menu.texts)
      if (anchor == u"greet") return text;
    return u"<none>";
  }

  bool MenuOnTheStack() {
    for (const auto& window : hud().windows)
      if (dynamic_cast<HUDMainMenu*>(window.get())) return true;
    return false;
  }

  bool Shown(const HUDMainMenu& menu, const char16_t* image) {
    for (const auto& frame : menu.images)
      if (frame->name == image) return frame->visible;
    ADD_FAILURE() << "no image " << base::ToNarrow(image, base::kEncodingUtf8);
    return false;
  }
};

// The pixels one idle frame of the menu fills, by what the draws read: the
// layers whose texture it was, or the texture's address for the rest.
struct MenuFill {
  testing_support::WindowPicture shown;
  std::uint64_t window = 0;
  std::uint64_t filled = 0;
  std::uint64_t blended = 0;
  // Pixels of the menu's picture, the size of the screen, that blended.
  std::uint64_t blendedBack = 0;
  std::string contributors;
};

MenuFill MeasureIdleFrame(Game& game, const HUDMainMenu& menu) {
  std::map<const void*, std::string> names;
  const auto name = [&](const KpFrameEntry& frame) {
    if (!frame.image || !frame.image->GetTexture()) return;
    std::string& known = names[frame.image->GetTexture()->GetDeviceTexture().get()];
    known += (known.empty() ? "" : "+") + base::ToNarrow(frame.name, base::kEncodingUtf8);
  };
  for (const auto& frame : menu.images) name(*frame);
  for (const auto& button : menu.buttonList) {
    if (button->normalFrame) name(*button->normalFrame);
    if (button->overFrame) name(*button->overFrame);
  }
  platform::GraphicsDevice& device = *static_cast<render::RenderDX9&>(*game.GetRender()).GetDevice();
  device.CountFills(true);
  device.ClearCounters();
  MenuFill fill;
  fill.shown = testing_support::CaptureGameWindow(game);
  std::vector<platform::DrawFill> fills = device.GetFills();
  device.CountFills(false);
  fill.window = static_cast<std::uint64_t>(fill.shown.width) * static_cast<std::uint64_t>(fill.shown.height);

  std::ostringstream list;
  for (const platform::DrawFill& draw : fills) {
    const auto known = names.find(draw.texture);
    const std::string drawn = known != names.end() ? known->second : "unnamed";
    fill.filled += draw.pixels;
    if (draw.blended) fill.blended += draw.pixels;
    if (draw.blended && drawn == "back") fill.blendedBack += draw.pixels;
    list << drawn << (draw.blended ? " blended " : " opaque ")
         << static_cast<double>(draw.pixels) / static_cast<double>(fill.window) << "\n";
  }
  fill.contributors = list.str();
  return fill;
}

struct IdleMenuCase {
  const char* name;
  screens_test::ScreenResolution screen;
  // Windows' worth of pixels that an idle frame may blend: the fog and the
  // small pictures over the opaque back.
  double mostBlended;
};

void PrintTo(const IdleMenuCase& c, std::ostream* out) { *out << c.name; }

class IdleMainMenuTest : public MainMenuTest, public ::testing::WithParamInterface<IdleMenuCase> {
 protected:
  platform::MonitorBounds Monitor() const override { return GetParam().screen.Monitor(); }
};

// The menu's picture covers the screen and is opaque: it replaces whatever
// lies beneath, as does the copy of the design-sized picture onto a larger
// window, so neither blends. What blends is the fog, whose drifting puffs
// cover about two thirds of the design area, and the small pictures. The
// picture is kept for a look.
TEST_P(IdleMainMenuTest, AnIdleFrameBlendsOnlyTheFogAndTheSmallPicturesOverItsOpaqueBack) {
  const IdleMenuCase& c = GetParam();
  HUDMainMenu& menu = OpenMenu();
  Play(2.0f);
  const MenuFill fill = MeasureIdleFrame(game(), menu);
  ASSERT_GT(fill.window, 0u);
  RecordProperty("fills", fill.contributors);
  EXPECT_TRUE(testing_support::SavePng(testFolder_ / (c.screen.FilePrefix() + "main_menu_idle.png"), fill.shown.pixels,
                                       fill.shown.width, fill.shown.height));
  EXPECT_EQ(fill.blendedBack, 0u) << fill.contributors;
  EXPECT_LE(static_cast<double>(fill.blended), c.mostBlended * static_cast<double>(fill.window)) << fill.contributors;
  EXPECT_LE(static_cast<double>(fill.filled), 2.2 * static_cast<double>(fill.window)) << fill.contributors;
}

// The fog covers more of the narrower window, and less of the larger one,
// where the picture is drawn at its design size and copied.
INSTANTIATE_TEST_SUITE_P(Displays, IdleMainMenuTest,
                         ::testing::Values(IdleMenuCase{"Wide1366x768", screens_test::kScreenResolutions[0], 0.9},
                                           IdleMenuCase{"Square1024x768", screens_test::kScreenResolutions[1], 1.2},
                                           IdleMenuCase{"FullHd1920x1080", screens_test::kScreenResolutions[2], 0.45}),
                         testing_support::RowName());

TEST_F(MainMenuTest, ShowsItsButtonsTheTitleAndTheGreetingOverDriftingFogAndGlints) {
  HUDMainMenu& menu = OpenMenu();
  std::vector<base::WString> names;
  for (const auto& button : menu.buttonList) {
    names.push_back(button->name);
    EXPECT_FALSE(button->malformed) << base::ToNarrow(button->name, base::kEncodingUtf8);
  }
  EXPECT_EQ(names, (std::vector<base::WString>{u"cloze", u"options", u"shop", u"play"}));
  EXPECT_EQ(menu.emitters.size(), 4u);
  EXPECT_EQ(map().nameReturnMarker, u"mmenu");
  EXPECT_EQ(Greeting(menu), Text(u"greet_1") + Text(u"unnamed_player") + Text(u"greet_2"));

  map().profile->createProfile(u"Mira");
  hud().refreshTopWindow();
  EXPECT_EQ(Greeting(menu), Text(u"greet_1") + u"Mira" + Text(u"greet_2"));

  Play(2.0f);
  for (const auto& button : menu.buttonList)
    if (button->name == u"play") Hover({button->normalFrame->x + 20.0f, button->normalFrame->y + 20.0f});
  Play(0.3f);
  SaveWindow("main_menu.png");
}

// The menu is made in the frames the logos leave idle, while they go on: by
// the time a player clicks them away it is whole, and the click shows that
// very menu, with nothing left to make.
TEST_F(MainMenuTest, IsMadeWhileTheLogosPlaySoTheClickShowsItAtOnce) {
  Play(1.0f);
  const KpSplashScreens* logos = Top<KpSplashScreens>();
  ASSERT_NE(logos, nullptr);
  EXPECT_EQ(logos->logos.front()->phase, SplashImage::kHold) << "the first logo faded in meanwhile";
  const HUDMainMenu* ahead = hud().mainMenuAhead();
  ASSERT_NE(ahead, nullptr);
  EXPECT_TRUE(ahead->whole());
  EXPECT_EQ(ahead->layout, nullptr) << "once whole it holds no decoded layout";

  ClickThroughTheLogos();
  EXPECT_EQ(map().screenState, kScreenMainMenu);
  EXPECT_EQ(Top<HUDMainMenu>(), ahead);
  EXPECT_EQ(hud().mainMenuAhead(), nullptr);
  SaveWindow("main_menu_made_ahead.png");
}

struct MenuButtonCase {
  const char* name;
  // Null for the greeting's strip.
  const char16_t* button;
  bool namedPlayer;
  int state;
  // Null where it does not matter.
  const char16_t* nameReturnMarker;
  const char16_t* shopReturnMarker;
};

void PrintTo(const MenuButtonCase& c, std::ostream* out) { *out << c.name; }

class MainMenuButtonTest : public MainMenuTest, public ::testing::WithParamInterface<MenuButtonCase> {};

TEST_P(MainMenuButtonTest, LeadsWhereTheButtonSays) {
  const MenuButtonCase& c = GetParam();
  if (c.namedPlayer) map().profile->createProfile(u"Mira");
  HUDMainMenu& menu = OpenMenu();
  ShopReturnMarker.clear();
  if (c.button)
    ClickListButton(menu, c.button);
  else
    Click(kGreetingStrip);
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, c.state);
  if (c.nameReturnMarker) {
    EXPECT_EQ(map().nameReturnMarker, c.nameReturnMarker);
  }
  if (c.shopReturnMarker) {
    EXPECT_EQ(ShopReturnMarker, c.shopReturnMarker);
  }
  EXPECT_EQ(MenuOnTheStack(), c.state == kScreenMainMenu || c.state == kScreenProfileCreate)
      << "the menu stays beneath the options and the name input only";
  EXPECT_FALSE(game().IsFinishing());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MainMenuButtonTest,
    ::testing::Values(
        MenuButtonCase{"PlayFirstAsksANewPlayersName", u"play", false, kScreenProfileCreate, u"mmenu", nullptr},
        MenuButtonCase{"PlayOpensTheEpisodes", u"play", true, kScreenEpisodes, nullptr, nullptr},
        MenuButtonCase{"ShopFirstAsksANewPlayersName", u"shop", false, kScreenProfileCreate, u"shop", u""},
        MenuButtonCase{"ShopOpensTheWorkshopThatReturnsHere", u"shop", true, kScreenUpgradeShop, nullptr, u"mmenu"},
        MenuButtonCase{"OptionsOpenOverTheMenu", u"options", false, kScreenMainMenu, u"mmenu", nullptr},
        MenuButtonCase{"TheGreetingsStripOpensTheProfiles", nullptr, false, kScreenProfiles, u"", nullptr}),
    testing_support::RowName());

TEST_F(MainMenuTest, QuitEndsTheGame) {
  ClickListButton(OpenMenu(), u"cloze");
  EXPECT_TRUE(game().IsFinishing());
}

TEST_F(MainMenuTest, TheStripAnswersProfileSilentlyFromItsTopEdgeDown) {
  HUDMainMenu& menu = OpenMenu();
  EXPECT_EQ(menu.click(512, 721), u"profile");
  EXPECT_EQ(menu.click(0, 1023), u"profile");
  EXPECT_EQ(menu.click(512, 720), u"") << "above the strip, beside the buttons";
  EXPECT_EQ(menu.click(10, 10), u"");
}

struct LanguageCase {
  const char* name;
  const char16_t* language;
  bool russian;
};

void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

class MainMenuLanguageTest : public MainMenuTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(MainMenuLanguageTest, ShowsTheTitleOfTheLanguage) {
  const LanguageCase& c = GetParam();
  map().language = c.language;
  const HUDMainMenu menu(map());
  EXPECT_EQ(Shown(menu, u"ru"), c.russian);
  EXPECT_EQ(Shown(menu, u"en"), !c.russian);
}

INSTANTIATE_TEST_SUITE_P(Languages, MainMenuLanguageTest,
                         ::testing::Values(LanguageCase{"English", u"en", false}, LanguageCase{"Russian", u"ru", true},
                                           LanguageCase{"AnyOtherReadsAsEnglish", u"de", false}),
                         testing_support::RowName());

class DamagedProfilesTest : public MainMenuTest {
 protected:
  std::string StartProfile() const override { return "<Profiles><Profile name="; }
};

TEST_F(DamagedProfilesTest, TheFirstMainMenuOwnsUpToTheDamageOnce) {
  ASSERT_TRUE(ProfilesCorruptFlag) << "the profiles did not read";
  Play(1.0f);
  EXPECT_TRUE(ProfilesCorruptFlag) << "not told over the logos, while the menu is made";
  OpenMenu();
  EXPECT_FALSE(ProfilesCorruptFlag) << "told once, on the first menu";
}

namespace fs = std::filesystem;

struct UnreadProfiles {
  const char* name;
  // Puts it under the profiles' name in the per-user folder.
  std::function<void(const fs::path& profiles)> plant;
  // What the message says of it.
  const char16_t* says;
};

void PrintTo(const UnreadProfiles& c, std::ostream* out) { *out << c.name; }

class UnreadProfilesTest : public dialog_test::DialogScenario, public ::testing::WithParamInterface<UnreadProfiles> {
 protected:
  std::string StartProfile() const override { return {}; }
  void SetUp() override {
    const fs::path profiles = userFolder_.Path() / testing_support::kProfilePath;
    fs::create_directories(profiles.parent_path());
    GetParam().plant(profiles);
    DialogScenario::SetUp();
  }
};

// The message said the list was damaged whatever kept it from being read,
// and not that the old file was kept, nor where.
TEST_P(UnreadProfilesTest, TheFirstMainMenuSaysWhyAndWhereTheOldFileIsKept) {
  const UnreadProfiles& c = GetParam();
  ClickThroughTheLogos();
  Play(kSettleSeconds);
  const TMessageBox* message = TopDialog<TMessageBox>();
  ASSERT_NE(message, nullptr);
  const fs::path kept = userFolder_.Path() / (std::string(testing_support::kProfilePath) + ".corrupt");
  const base::WString shown = ShownTextHolding(*message->GetLayer(), c.says);
  EXPECT_NE(shown.find(u"The old list is kept as " + base::ToWide(kept.string(), base::kEncodingUtf8)),
            base::WString::npos)
      << base::ToNarrow(shown, base::kEncodingUtf8);
  EXPECT_TRUE(fs::exists(fs::symlink_status(kept)));
  SaveWindow(std::string("profiles_unread_") + c.name + ".png");

  ClickAt(At(*message->firstButton()));
  ClickListButton(*Top<HUDMainMenu>(), u"play");
  Play(kFrameTime);
  EXPECT_EQ(map().screenState, kScreenProfileCreate) << "the menu answers";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadProfilesTest,
    ::testing::Values(
        UnreadProfiles{"Damaged", [](const fs::path& p) { std::ofstream(p) << "<Profiles><Profile name="; },
                       u"was damaged"},
        UnreadProfiles{"TooLarge",
                       [](const fs::path& p) {
                         std::ofstream(p) << "<Profiles/>";
                         fs::resize_file(p, file::Profiles::kMostBytes + 1);
                       },
                       u"was too large to read"},
        UnreadProfiles{"APipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                       u"was not a file"}),
    testing_support::RowName());
// clang-format on

// A named warden's list cut short, as a crash or a full disk of some other
// program leaves a file: the start goes on from the file the last save
// replaced, the player is told that the latest progress may be missing, and
// the next purchase saves the list whole.
class CutShortProfilesTest : public dialog_test::WorkshopSaveScenario {
 protected:
  static std::string CutShort() {
    const std::string latest = MirasProfile(40);
    return latest.substr(0, latest.rfind("</Profiles>"));
  }
  std::string StartProfile() const override { return CutShort(); }
  void SetUp() override {
    userFolder_.WriteFile(std::string(testing_support::kProfilePath) + ".bak", MirasProfile(30));
    WorkshopSaveScenario::SetUp();
  }
};

TEST_F(CutShortProfilesTest, TheFirstMainMenuSaysTheLatestProgressMayBeMissingAndTheWardenPlaysOn) {
  ClickThroughTheLogos();
  const base::WString shown = Told();
  const fs::path kept = UserFolder() / "profiles.xml.corrupt";
  EXPECT_NE(shown.find(u"goes on from its last good copy: the latest progress may be missing"), base::WString::npos)
      << base::ToNarrow(shown, base::kEncodingUtf8);
  EXPECT_NE(shown.find(u"The old list is kept as " + base::ToWide(kept.string(), base::kEncodingUtf8)),
            base::WString::npos);
  SaveWindow("profiles_from_last_good_copy.png");
  EXPECT_EQ(userFolder_.ReadFile(std::string(testing_support::kProfilePath) + ".corrupt"), CutShort())
      << "kept aside byte for byte";

  ClickAt(At(*TopDialog<TMessageBox>()->firstButton()));
  HUDMainMenu* menu = Top<HUDMainMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->texts.at(0), std::make_pair(base::WString(u"greet"), Text(u"greet_1") + u"Mira" + Text(u"greet_2")));
  OpenTheShop();
  EXPECT_EQ(Gems(), 30) << "the embers the last good copy holds";
  Buy(0);
  EXPECT_EQ(Told(), u"") << "saved";
  const std::string saved = Stored(UserFolder());
  EXPECT_NE(saved.find("<gems amount=\"25\"/>"), std::string::npos) << saved.substr(0, 300);
  EXPECT_NE(saved.find("</Profiles>"), std::string::npos) << "whole";
}

}  // namespace
