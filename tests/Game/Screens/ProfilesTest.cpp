// The wardens' book and the name field, played with the mouse and the
// keyboard through the game window's own events: profiles are named, renamed,
// chosen and deleted, the profiles file holds what the screen shows in this
// run and the next, and the name field takes only what a name may hold.

#include <SDL_scancode.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <ios>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Render/Font.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/GameWindow.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUDEpisodeSelectIOS.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalInput.h"
#include "Game/Screens/HUDModalMessage.h"
#include "Game/Screens/HUDProfiles.h"
#include "Game/World/KpWallet.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/WindowPicture.h"

namespace dialog_test {
namespace {

using Names = std::vector<base::WString>;

// The spot that OpenProfiles clicks on the main menu, once the logos are gone, to bring up the
// book; every test that opens the book expects HUDProfiles on top after this click.
constexpr DesignPoint kGreetingStrip{512.0f, 745.0f};
// The book's slot count: SlotTexts reads exactly this many anchors, Slots pads expectations to it,
// and ASixthWardenIsRefusedWithAMessage fills all of them before asking for one more.
constexpr int kSlots = 5;

// Expectations go through the loaded strings, so they follow whatever language the strings file
// holds rather than fixed English text.
base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }
// Turns UTF-8 from std::to_string, literals and XML attributes into the game's wide string, so
// they can be compared with what the screens hold.
base::WString Wide(std::string_view utf8) { return base::ToWide(std::string(utf8), base::kEncodingUtf8); }

class ProfilesTest : public DialogScenario {
 protected:
  // Seconds played after each click or key so the screen has reacted before the next check.
  static constexpr float kSettle = 0.1f;

  // The greeting strip only exists once the main menu is up, so the logos are clicked through
  // first.
  HUDProfiles& OpenProfiles() {
    ClickThroughTheLogos();
    Click(kGreetingStrip);
    Play(kSettle);
    HUDProfiles* profiles = Top<HUDProfiles>();
    EXPECT_NE(profiles, nullptr);
    return *profiles;
  }
  void Press(const HUDButtonListWindow& window, const char16_t* button) {
    ClickListButton(window, button);
    Play(kSettle);
  }
  // Every check on the name field goes through this, so a field that never opened shows up as a
  // failure at the first check.
  HUDModalInput& Input() {
    HUDModalInput* input = Top<HUDModalInput>();
    EXPECT_NE(input, nullptr) << "the name field is not on top";
    return *input;
  }
  // The image named "input" is the box the player types in; its rectangle is where
  // NameFieldSelectionTest presses and where the highlight test counts blue pixels.
  const KpFrameEntry& Field() {
    for (const auto& image : Input().images)
      if (image->name == u"input") return *image;
    ADD_FAILURE() << "the name field has no field to type in";
    return *Input().images.front();
  }
  // Null both when there is no overlay and when the overlay is not a dialog; the delete question
  // is reached only through here.
  HUDModalDialog* Overlay() { return dynamic_cast<HUDModalDialog*>(game().gameWindow()->modalOverlay()); }

  // Each character as the desktop sends typed text; '\b' stands for the
  // backspace key.
  void Type(std::string_view keys) {
    // A backspace becomes a key press; every other character is posted as one text event and
    // delivered before the next, so the field filters each character separately.
    std::size_t at = 0;
    while (at < keys.size()) {
      if (keys[at] == '\b') {
        Key(SDL_SCANCODE_BACKSPACE);
        ++at;
        continue;
      }
      // Bytes of the form 10xxxxxx continue the character that starts at `at`, so a whole UTF-8
      // character goes in one event; for "É", bytes 0xC3 0x89, the second byte has top bits 10, so
      // end becomes 2 and both bytes are posted together.
      std::size_t end = at + 1;
      while (end < keys.size() && (static_cast<unsigned char>(keys[end]) & 0xC0) == 0x80) ++end;
      testing_support::PostText(WindowId(), std::string(keys.substr(at, end - at)).c_str());
      Deliver(1);
      at = end;
    }
  }
  void ClearField() {
    // One backspace per character counted at the start; if the text is selected the first one
    // empties the field and the rest land on nothing, which BackspaceOnNothingLeavesNothing shows
    // changes nothing.
    for (std::size_t i = Input().text().size(); i > 0; --i) Key(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(Input().text(), u"");
  }
  // Leaves the name field open with the typed text; each caller decides whether to confirm with
  // ok, Enter, or not at all.
  void Name(const HUDProfiles& profiles, const char* name) {
    Press(profiles, u"create");
    ClearField();
    Type(name);
  }
  void PressName(const HUDProfiles& profiles, int slot) {
    // Slots are the anchors "profile1" to "profile5"; at() throws for any other number. The click
    // lands in the middle of the anchor.
    const KpFrameEntry& anchor = *profiles.anchors.at(u"profile" + Wide(std::to_string(slot)));
    Click({anchor.x + anchor.width / 2.0f, anchor.y + anchor.height / 2.0f});
    Play(kSettle);
  }

  static Names SlotTexts(const HUDProfiles& profiles) {
    // Slots start as empty strings, and only texts anchored on "profile1" to "profile5" fill them;
    // other texts in the book are ignored.
    Names shown(kSlots);
    for (const auto& [anchor, text] : profiles.texts)
      for (int slot = 1; slot <= kSlots; ++slot)
        if (anchor == u"profile" + Wide(std::to_string(slot))) shown[slot - 1] = text;
    return shown;
  }
  // The slot whose button shows, 0 for none.
  static int MarkedSlot(const HUDProfiles& profiles) {
    // A slot button is named "p" plus one digit, and only the chosen warden's is enabled, so "p3"
    // enabled gives 3; with none enabled the result stays 0.
    int marked = 0;
    for (const auto& button : profiles.buttonList)
      if (button->name.size() == 2 && button->name[0] == u'p' && button->enabled) marked = button->name[1] - u'0';
    return marked;
  }
  // Asking for a button the window does not have records a failure and counts it as disabled.
  static bool Enabled(const HUDButtonListWindow& window, const char16_t* name) {
    for (const auto& button : window.buttonList)
      if (button->name == name) return button->enabled;
    ADD_FAILURE() << "no button " << base::ToNarrow(name, base::kEncodingUtf8);
    return false;
  }
  // The names the profiles file on disk holds, in its order, and its current one.
  Names StoredNames() {
    // Reads the file as it is on disk, not the in-memory profile, so these checks prove the book's
    // changes were written out.
    tinyxml2::XMLDocument document;
    const std::string text = userFolder_.ReadFile(testing_support::kProfilePath);
    EXPECT_EQ(document.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS);
    Names names;
    const tinyxml2::XMLElement* root = document.FirstChildElement("Profiles");
    for (const auto* profile = root ? root->FirstChildElement("Profile") : nullptr; profile;
         profile = profile->NextSiblingElement("Profile"))
      names.push_back(Wide(profile->Attribute("name")));
    // The current profile goes last, so a single comparison checks both the order and which warden
    // is current. With no Profiles root the list is just "current: ".
    names.push_back(u"current: " + Wide(root ? root->Attribute("currentProfile") : ""));
    return names;
  }

  // Empty slots show the localized "empty_profile" text, so Slots({u"Mira"}) is Mira followed by
  // four of those texts.
  static Names Slots(Names names) {
    names.resize(kSlots, Text(u"empty_profile"));
    return names;
  }
};

// The whole book in one walk; the stored progress of the profiles that stay
// is untouched by the one deleted.
TEST_F(ProfilesTest, WardensAreNamedRenamedChosenAndDeletedAndTheFileHoldsWhatTheBookShows) {
  // A pointer, because the book is looked up again after each name dialog closes.
  HUDProfiles* profiles = &OpenProfiles();
  EXPECT_EQ(SlotTexts(*profiles), Slots({}));
  EXPECT_EQ(MarkedSlot(*profiles), 0);
  // Without a warden there is nothing to go on with, rename or delete: those
  // buttons are put away, and a click where they stand does nothing.
  for (const char16_t* button : {u"confirm", u"rename", u"delete"})
    EXPECT_FALSE(Enabled(*profiles, button)) << base::ToNarrow(button, base::kEncodingUtf8);
  // Half a second lets the screen finish animating before the picture is taken.
  Play(0.5f);
  SaveWindow("profiles_no_warden.png");
  // Pressing where the disabled buttons stand must leave the same book on top with no question
  // open.
  Press(*profiles, u"rename");
  Press(*profiles, u"delete");
  EXPECT_EQ(Top<HUDProfiles>(), profiles);
  EXPECT_EQ(Overlay(), nullptr);

  Name(*profiles, "Mira");
  Press(Input(), u"ok");
  profiles = Top<HUDProfiles>();
  ASSERT_NE(profiles, nullptr);
  EXPECT_EQ(map().screenState, kScreenProfiles);
  EXPECT_TRUE(Enabled(*profiles, u"rename"));
  EXPECT_TRUE(Enabled(*profiles, u"delete"));
  // Mira's embers, set directly on the profile, are what the later checks follow through a switch,
  // a delete and a restart.
  map().profile->setGems(25);

  Name(*profiles, "Élodie");
  Key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(map().screenState, kScreenProfiles) << "Enter confirms a new name";

  // Each new warden becomes the chosen one, so after three names the mark is on slot 3.
  Name(*profiles, "Тарас");
  Play(0.5f);
  SaveWindow("profile_name_input.png");
  Press(Input(), u"ok");
  EXPECT_EQ(SlotTexts(*profiles), Slots({u"Mira", u"Élodie", u"Тарас"}));
  EXPECT_EQ(MarkedSlot(*profiles), 3);
  EXPECT_TRUE(Enabled(*profiles, u"confirm"));
  Play(0.5f);
  SaveWindow("profiles_three.png");

  // Choosing Mira loads her stored embers into the wallet, 25 as set above.
  PressName(*profiles, 1);
  EXPECT_EQ(MarkedSlot(*profiles), 1);
  EXPECT_EQ(map().wallet->gems, 25) << "Mira's embers in the purse";
  Press(*profiles, u"rename");
  EXPECT_EQ(map().screenState, kScreenProfileRename);
  EXPECT_EQ(Input().text(), u"Mira");
  EXPECT_FALSE(Enabled(Input(), u"ok")) << "the name is taken: by Mira herself";
  EXPECT_TRUE(Input().isSelected()) << "a new name replaces the old one";
  // End drops the selection, so the typed letters are added to "Mira" instead of replacing it,
  // giving "Mirabel".
  Key(SDL_SCANCODE_END);
  Type("bel");
  Press(Input(), u"ok");
  EXPECT_EQ(map().screenState, kScreenProfiles);
  EXPECT_EQ(SlotTexts(*profiles), Slots({u"Mirabel", u"Élodie", u"Тарас"}));

  PressName(*profiles, 2);
  EXPECT_EQ(map().profile->getDisplayName(), u"Élodie");
  EXPECT_EQ(MarkedSlot(*profiles), 2);

  // The question is opened twice: cancel must change nothing, and only ok deletes.
  Press(*profiles, u"delete");
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_NE(Overlay()->texts.at(0).second.find(u"Élodie"), base::WString::npos)
      << "the question names the warden: " << base::ToNarrow(Overlay()->texts.at(0).second, base::kEncodingUtf8);
  Play(0.5f);
  SaveWindow("profile_delete_question.png");
  Press(*Overlay(), u"cancel");
  EXPECT_EQ(Overlay(), nullptr) << "the question goes with its answer";
  EXPECT_EQ(SlotTexts(*profiles), Slots({u"Mirabel", u"Élodie", u"Тарас"}));
  Press(*profiles, u"delete");
  ASSERT_NE(Overlay(), nullptr);
  Press(*Overlay(), u"ok");
  // Slots close up after the delete: Тарас moves from the third slot to the second.
  EXPECT_EQ(SlotTexts(*profiles), Slots({u"Mirabel", u"Тарас"}));
  EXPECT_EQ(MarkedSlot(*profiles), 1) << "the first warden left takes over";
  // The remaining warden's stored embers are unaffected by deleting another profile.
  EXPECT_EQ(map().profile->getGems(), 25);
  EXPECT_EQ(StoredNames(), (Names{u"p", u"Mirabel", u"Тарас", u"current: Mirabel"}));

  Press(*profiles, u"confirm");
  EXPECT_NE(Top<HUDMainMenu>(), nullptr);

  RestartGame();
  // Lets the restarted game handle its first queued events before the book is opened again.
  Deliver(8);
  profiles = &OpenProfiles();
  EXPECT_EQ(SlotTexts(*profiles), Slots({u"Mirabel", u"Тарас"}));
  EXPECT_EQ(MarkedSlot(*profiles), 1);
  EXPECT_EQ(map().profile->getGems(), 25);
  EXPECT_EQ(StoredNames(), (Names{u"p", u"Mirabel", u"Тарас", u"current: Mirabel"}));
}

TEST_F(ProfilesTest, ASixthWardenIsRefusedWithAMessage) {
  // Five profiles are made directly on the player profile, so the book opens already full.
  for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"}) map().profile->createProfile(name);
  HUDProfiles& profiles = OpenProfiles();
  EXPECT_EQ(SlotTexts(profiles), Slots({u"A", u"B", u"C", u"D", u"E"}));
  Press(profiles, u"create");
  HUDModalMessage* message = Top<HUDModalMessage>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->texts, (std::vector<std::pair<base::WString, base::WString>>{
                                {u"caption", Text(u"profiles_error")}, {u"message", Text(u"profiles_maxcount")}}));
  Press(*message, u"ok");
  EXPECT_EQ(map().screenState, kScreenProfiles);
  // Same address: ok on the message returns to the very window that was there, not a new book.
  EXPECT_EQ(Top<HUDProfiles>(), &profiles);
}

// A new player's "play" asks for a name first and then goes on to play.
TEST_F(ProfilesTest, ANewPlayersFirstPlayNamesTheWardenAndOpensTheEpisodes) {
  ClickThroughTheLogos();
  HUDMainMenu* menu = Top<HUDMainMenu>();
  ASSERT_NE(menu, nullptr);
  Press(*menu, u"play");
  // The offered name is the localized "default_player" text followed by 1.
  EXPECT_EQ(Input().text(), Text(u"default_player") + u"1");
  EXPECT_TRUE(Enabled(Input(), u"ok"));
  // The name offered is one the player could have typed.
  const base::WString offered = Input().text();
  ClearField();
  Type(base::ToNarrow(offered, base::kEncodingUtf8));
  EXPECT_EQ(Input().text(), offered);
  Press(Input(), u"ok");
  EXPECT_EQ(map().screenState, kScreenEpisodes);
  EXPECT_NE(Top<HUDEpisodeSelectIOS>(), nullptr);
  // Only the episodes remain: the main menu closed together with the name field.
  EXPECT_EQ(hud().windows.size(), 1u) << "the menu went with the name field";
  EXPECT_EQ(map().profile->getDisplayName(), Text(u"default_player") + u"1");
  // The map's copy of the typed name is emptied once the name is confirmed.
  EXPECT_EQ(map().profileNameInput, u"");
}

struct TypingCase {
  const char* name;
  // Typed into the emptied field; '\b' is the backspace key.
  const char* keys;
  const char16_t* text;
  bool okEnabled;
};

// gtest prints a failing row by its name instead of dumping its bytes.
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class NameFieldTypingTest : public ProfilesTest, public ::testing::WithParamInterface<TypingCase> {};

// A warden named "Mira" exists.
TEST_P(NameFieldTypingTest, TakesOnlyWhatANameMayHold) {
  const TypingCase& c = GetParam();
  map().profile->createProfile(u"Mira");
  Name(OpenProfiles(), c.keys);
  EXPECT_EQ(Input().text(), c.text);
  EXPECT_EQ(map().profileNameInput, c.text) << "the map keeps what is typed";
  EXPECT_EQ(Enabled(Input(), u"ok"), c.okEnabled);
}

// The field holds 16 characters: in the backspace row, "P" is removed, "Q" fits and "R" is
// refused. Ok stays disabled for an empty field or a taken name, and the comparison with existing
// names is case-sensitive, so "mira" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Keys, NameFieldTypingTest,
    ::testing::Values(TypingCase{"TheSeventeenthCharacterIsRefused", "ABCDEFGHIJKLMNOPQ", u"ABCDEFGHIJKLMNOP", true},
                      TypingCase{"BackspaceLetsOneMoreIn", "ABCDEFGHIJKLMNOP\bQR", u"ABCDEFGHIJKLMNOQ", true},
                      TypingCase{"BackspaceOnNothingLeavesNothing", "\b\b", u"", false},
                      TypingCase{"BlanksAreRefused", "   ", u"", false},
                      TypingCase{"ABlankBetweenWordsIsDropped", "Ann Lee", u"AnnLee", true},
                      TypingCase{"ControlCharactersAreRefused", "A\x02\t\x7f\x1b\r\nB", u"AB", true},
                      TypingCase{"PunctuationIsRefused", "a-b.c!?", u"abc", true},
                      TypingCase{"CyrillicIsKept", "Тарас", u"Тарас", true},
                      TypingCase{"AccentedLettersAreKept", "Élodie Müller", u"ÉlodieMüller", true},
                      TypingCase{"TimesAndDivideAreNoLetters", "x×÷", u"x", true},
                      TypingCase{"CyrillicYoIsRefused", "ЁёЖ", u"Ж", true},
                      TypingCase{"AnExistingNameCannotBeConfirmed", "Mira", u"Mira", false},
                      TypingCase{"ANameDifferentOnlyInCaseIsNew", "mira", u"mira", true}),
    testing_support::RowName());

struct KeyCase {
  const char* name;
  // Where the field opens: "create" or "rename" on the book, or "play" on
  // the main menu.
  const char16_t* from;
  const char* keys;
  SDL_Scancode key;
  int state;
  // The current warden's name afterwards.
  const char16_t* current;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class NameFieldKeyTest : public ProfilesTest, public ::testing::WithParamInterface<KeyCase> {};

// On the book a warden named "Mira" exists and is current; on the main menu
// the player has no name yet.
TEST_P(NameFieldKeyTest, EnterConfirmsAValidNameAndEscapeLeaves) {
  const KeyCase& c = GetParam();
  // "play" opens the field from a new player's main menu; "create" or "rename" open it from the
  // book, after Mira has been made.
  if (std::u16string_view(c.from) == u"play") {
    ClickThroughTheLogos();
    Press(*Top<HUDMainMenu>(), u"play");
  } else {
    map().profile->createProfile(u"Mira");
    Press(OpenProfiles(), c.from);
  }
  ClearField();
  Type(c.keys);
  Key(c.key);
  Play(kSettle);
  EXPECT_EQ(map().screenState, c.state);
  EXPECT_EQ(map().profile->getDisplayName(), c.current);
  // The name field stays open only when the screen stays in creating or renaming.
  EXPECT_EQ(Top<HUDModalInput>() != nullptr, c.state == kScreenProfileCreate || c.state == kScreenProfileRename);
}

// Enter on a taken or empty name leaves the field open in creating; Escape from the main menu's
// field goes back without a name, so the current name stays empty.
INSTANTIATE_TEST_SUITE_P(
    Keys, NameFieldKeyTest,
    ::testing::Values(
        KeyCase{"EnterMakesANewWarden", u"create", "Ann", SDL_SCANCODE_RETURN, kScreenProfiles, u"Ann"},
        KeyCase{"KeypadEnterToo", u"create", "Ann", SDL_SCANCODE_KP_ENTER, kScreenProfiles, u"Ann"},
        KeyCase{"EnterOnATakenNameDoesNothing", u"create", "Mira", SDL_SCANCODE_RETURN, kScreenProfileCreate, u"Mira"},
        KeyCase{"EnterOnNothingDoesNothing", u"create", "", SDL_SCANCODE_RETURN, kScreenProfileCreate, u"Mira"},
        KeyCase{"EscapeLeavesCreating", u"create", "Ann", SDL_SCANCODE_ESCAPE, kScreenProfiles, u"Mira"},
        KeyCase{"EnterRenames", u"rename", "Mora", SDL_SCANCODE_RETURN, kScreenProfiles, u"Mora"},
        KeyCase{"EscapeLeavesRenaming", u"rename", "Mora", SDL_SCANCODE_ESCAPE, kScreenProfiles, u"Mira"},
        KeyCase{"EscapeReturnsToTheMainMenu", u"play", "Ann", SDL_SCANCODE_ESCAPE, kScreenMainMenu, u""},
        KeyCase{"EnterGoesOnToPlay", u"play", "Ann", SDL_SCANCODE_RETURN, kScreenEpisodes, u"Ann"}),
    testing_support::RowName());

struct SelectionCase {
  const char* name;
  // Played on the offered name: '#' is Ctrl+A, '>' the End key, '@' a press
  // in the field, '\b' the backspace key; any other character is typed.
  const char* keys;
  const char16_t* text;
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class NameFieldSelectionTest : public ProfilesTest, public ::testing::WithParamInterface<SelectionCase> {
 protected:
  // Hides the base Play(float), which the using-declaration below brings back for tests that need
  // to wait.
  void Play(std::string_view keys) {
    // The field is looked up once, before any key, so each press lands on the same rectangle.
    const KpFrameEntry& field = Field();
    for (const char key : keys) {
      if (key == '#') {
        KeyWithControl(SDL_SCANCODE_A);
      } else if (key == '>') {
        Key(SDL_SCANCODE_END);
      } else if (key == '@') {
        // A press just inside the field's right edge, halfway down, which the cases show keeps the
        // offered name and puts the typing after it.
        Click({field.x + field.width - 20.0f, field.y + field.height / 2.0f});
      } else {
        Type(std::string_view(&key, 1));
      }
    }
  }
  using ProfilesTest::Play;
};

// A new player's first "play" offers a name, selected.
TEST_P(NameFieldSelectionTest, TheOfferedNameGivesWayToTheFirstKeyUnlessThePlayerKeepsIt) {
  const SelectionCase& c = GetParam();
  ClickThroughTheLogos();
  Press(*Top<HUDMainMenu>(), u"play");
  ASSERT_EQ(Input().text(), Text(u"default_player") + u"1");
  ASSERT_TRUE(Input().isSelected());
  Play(std::string_view(c.keys));
  EXPECT_EQ(Input().text(), c.text);
  EXPECT_EQ(map().profileNameInput, c.text) << "the map keeps what is shown";
}

// "-Ash": the refused "-" leaves the selection, so "A" still replaces the offered name.
// "\b#Al#Bo": backspace empties the field, Ctrl+A on nothing selects nothing, "Al" is typed,
// Ctrl+A selects it, and "Bo" replaces it.
INSTANTIATE_TEST_SUITE_P(Keys, NameFieldSelectionTest,
                         ::testing::Values(SelectionCase{"TheFirstLetterReplacesTheOfferedName", "Ash", u"Ash"},
                                           SelectionCase{"BackspaceClearsTheOfferedName", "\b", u""},
                                           SelectionCase{"ARefusedCharacterKeepsTheSelection", "-Ash", u"Ash"},
                                           SelectionCase{"EndKeepsTheOfferedNameToAddTo", ">Ash", u"Warden1Ash"},
                                           SelectionCase{"APressInTheFieldKeepsItToo", "@2", u"Warden12"},
                                           SelectionCase{"CtrlASelectsWhatWasTyped", ">Ash#Bo", u"Bo"},
                                           SelectionCase{"CtrlAThenBackspaceClears", ">Ash#\b", u""},
                                           SelectionCase{"CtrlAOnAnEmptyFieldSelectsNothing", "\b#Al#Bo", u"Bo"}),
                         testing_support::RowName());

// The selection shows: the offered name stands on the ember blue of the
// screens' highlights until the player keeps it, and the whole field can be
// full and still give way to the first key.
TEST_F(ProfilesTest, TheSelectedNameIsShownOnItsHighlight) {
  // Samples every second point inside the field, 10 in from the top and bottom and 15 to 100
  // across, and counts pixels whose blue byte (low 8 bits) exceeds red (bits 16 to 23) by more
  // than 60.
  const auto highlighted = [this] {
    const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
    const KpFrameEntry& field = Field();
    int blue = 0;
    for (float y = field.y + 10.0f; y < field.y + field.height - 10.0f; y += 2.0f)
      for (float x = field.x + 15.0f; x < field.x + 100.0f; x += 2.0f) {
        const std::uint32_t pixel = shown.pixels[shown.indexOf(x, y)];
        const int red = static_cast<int>((pixel >> 16) & 0xFF), bluePart = static_cast<int>(pixel & 0xFF);
        if (bluePart > red + 60) ++blue;
      }
    return blue;
  };
  // Sixteen characters, the most the field holds, so renaming opens it already full.
  map().profile->createProfile(u"WWWWWWWWWWWWWWWW");
  HUDProfiles& profiles = OpenProfiles();
  Press(profiles, u"rename");
  ASSERT_TRUE(Input().isSelected());
  Play(0.5f);
  SaveWindow("profile_name_input_selected.png");
  const int selectedBlue = highlighted();
  Key(SDL_SCANCODE_END);
  Play(0.5f);
  // With End the selection goes, and the blue count must drop to under a quarter of the selected
  // one.
  EXPECT_GT(selectedBlue, 4 * highlighted()) << "the highlight goes with the selection";
  KeyWithControl(SDL_SCANCODE_A);
  Type("Ann");
  EXPECT_EQ(Input().text(), u"Ann") << "a full field still gives way to the first key";
}

// Names in the profiles file are the player's to edit: a very long one, one
// with control characters, one that is not UTF-8 and one the fonts cannot
// draw are shown clipped and clean, each character as it reads, a mark for
// each the fonts lack, and renaming one starts from what the field can hold.
class HostileNamesTest : public ProfilesTest {
 protected:
  // Cuts the full profile just before its closing tag and adds four profiles: 10000 W's, a name
  // with tab and DEL character references, one with bytes that are not UTF-8, and the two
  // characters described below.
  std::string StartProfile() const override {
    const std::string profile = testing_support::FullProfile();
    return profile.substr(0, profile.rfind("</Profiles>")) + "<Profile name=\"" + std::string(10000, 'W') +
           "\"/><Profile name=\"Ri&#9;ck&#127;\"/><Profile name=\"An\xFF\xFE\x61\"/>"
           // A letter the fonts lack and one beyond their plane.
           "<Profile name=\"\xE6\x97\xA5\xF0\x9F\x98\x80\"/></Profiles>";
  }
  // Drawn as they read, each character by a glyph of its own.
  static void ExpectDrawnWhole(const base::WString& text, const render::Font& font) {
    // Each UTF-16 unit is checked separately and reported in hex, so a missing glyph names its
    // character.
    for (const char16_t c : text) EXPECT_TRUE(font.HasGlyph(c)) << "U+" << std::hex << static_cast<int>(c);
  }
};

TEST_F(HostileNamesTest, LongNamesAndControlCharactersAreShownClippedAndClean) {
  HUDProfiles& profiles = OpenProfiles();
  // Each invalid byte reads as one U+FFFD, so "An", two marks, then "a".
  const base::WString notUtf8 = u"An\uFFFD\uFFFDa";
  // The long name is clipped to 13 W's plus "...", the tab and DEL are dropped from "Rick", and
  // the last name shows one mark per character the fonts lack.
  EXPECT_EQ(SlotTexts(profiles), Slots({Wide(std::string(13, 'W') + "..."), u"Rick", notUtf8, u"\uFFFD\uFFFD"}));
  for (const auto& button : profiles.buttonList)
    if (button->name == u"p3" || button->name == u"p4") ExpectDrawnWhole(button->label, *button->font.Get());
  PressName(profiles, 1);
  EXPECT_EQ(MarkedSlot(profiles), 1);
  Play(0.5f);
  SaveWindow("profiles_long_name.png");
  Press(profiles, u"rename");
  // Renaming starts from the first 16 W's; ok is enabled because no profile holds exactly that
  // name.
  EXPECT_EQ(Input().text(), Wide(std::string(16, 'W')));
  EXPECT_TRUE(Enabled(Input(), u"ok")) << "a new name, since no profile holds it whole";
  Play(0.5f);
  SaveWindow("profile_name_input_long.png");
  Key(SDL_SCANCODE_ESCAPE);
  PressName(profiles, 3);
  EXPECT_EQ(MarkedSlot(profiles), 3);
  Play(0.5f);
  SaveWindow("profiles_name_not_utf8.png");
  Press(profiles, u"rename");
  EXPECT_EQ(Input().text(), notUtf8);
  // The not-UTF-8 name, marks included, must also be drawable in the font the name field uses.
  ExpectDrawnWhole(notUtf8, *LoadedGameFont(GameFont::kMain42c));
  Play(0.5f);
  SaveWindow("profile_name_input_not_utf8.png");
  Key(SDL_SCANCODE_ESCAPE);
  PressName(profiles, 2);
  Press(profiles, u"rename");
  EXPECT_EQ(Input().text(), u"Rick");
  Key(SDL_SCANCODE_ESCAPE);
  Press(profiles, u"confirm");
  HUDMainMenu* menu = Top<HUDMainMenu>();
  ASSERT_NE(menu, nullptr);
  // The main menu greets the chosen warden by the cleaned name, placed between the "greet_1" and
  // "greet_2" texts.
  EXPECT_EQ(menu->texts.at(0), std::make_pair(base::WString(u"greet"), Text(u"greet_1") + u"Rick" + Text(u"greet_2")));
}

}  // namespace
}  // namespace dialog_test
