// The main menu reached through the logos, made while they play: each button
// and the greeting's strip lead where they should, the greeting names the
// player, the title follows the language, and a damaged profile file is
// owned up to once, when the menu shows.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Core/File/Profiles.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/ScreenReturnMarkers.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/KpSplashScreens.h"
#include "tests/Game/Screens/MenuScenario.h"
#include "tests/Support/CaseNames.h"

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

}  // namespace
