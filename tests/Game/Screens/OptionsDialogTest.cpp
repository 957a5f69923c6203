// The options dialog in the running game: the volume steps, the volumes and
// the window mode kept over a restart of the game, the window mode refused
// on a screen too small for it, the debug keys, and layouts that lack what
// the dialog reads.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Core/Sound/SoundSystem.h"
#include "Framework/GameWindow.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/HUDModalInput.h"
#include "Game/Screens/TarnwickButton.h"
#include "Game/Screens/TarnwickSlider.h"
#include "Game/Screens/TarnwickSwitchButton.h"
#include "Platform/Monitors.h"
#include "Platform/WindowFrame.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/TempFolder.h"

namespace dialog_test {
namespace {

namespace fs = std::filesystem;

class OptionsDialogTest : public DialogScenario {
 protected:
  // Fullscreen reads the live window, not the profile, so the checks below see what the game
  // actually did.
  PlayerProfile& profile() { return *game().getMap()->profile; }
  bool Fullscreen() { return !game().GetWindow()->IsWindowed(); }
};

// One volume button click: music selects the music or sound pair, up selects the button, start is
// written to the profile before the dialog opens, and expected is the value after the click.
struct StepCase {
  const char* name;
  bool music;
  bool up;
  float start;
  float expected;
};

class VolumeStepTest : public OptionsDialogTest, public ::testing::WithParamInterface<StepCase> {};

// A step is a quarter, clamped to 0..1: 0.1 - 0.25 gives 0, 0.9 + 0.25 gives 1, 0.5 + 0.25 gives
// 0.75. The sound system, the profile and the slider must all agree on the result.
TEST_P(VolumeStepTest, AStepMovesTheVolumeAQuarterWithinItsRangeAndSavesIt) {
  const StepCase& c = GetParam();
  // Only the volume under test is set; the other keeps its starting value.
  if (c.music) profile().setMusicVolume(c.start);
  if (!c.music) profile().setSoundVolume(c.start);
  OptionsDialog* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  TarnwickButton* button = c.music ? (c.up ? options->musicUpButton() : options->musicDownButton())
                                   : (c.up ? options->soundUpButton() : options->soundDownButton());
  ClickAt(At(*button));
  SoundSystem& sound = *SoundSystem::Instance();
  EXPECT_FLOAT_EQ(c.music ? sound.GetMusicVolume() : sound.GetSoundVolume(), c.expected);
  EXPECT_FLOAT_EQ(c.music ? profile().getMusicVolume() : profile().getSoundVolume(), c.expected);
  EXPECT_FLOAT_EQ((c.music ? options->musicSlider() : options->soundSlider())->GetValue(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, VolumeStepTest,
                         ::testing::Values(StepCase{"MusicDownFromATenthIsSilence", true, false, 0.1f, 0.0f},
                                           StepCase{"MusicUpFromNineTenthsIsFull", true, true, 0.9f, 1.0f},
                                           StepCase{"MusicDownAtSilenceStaysSilent", true, false, 0.0f, 0.0f},
                                           StepCase{"SoundUpFromAHalf", false, true, 0.5f, 0.75f}),
                         testing_support::RowName());

TEST_F(OptionsDialogTest, VolumesAndFullScreenAreKeptOverARestartAndWindowModeToo) {
  OptionsDialog* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  // One step down on music and one up on sound give 0.25 and 0.75, the values read back after the
  // restart.
  ClickAt(At(*options->musicDownButton()));
  ClickAt(At(*options->soundUpButton()));
  ClickAt(At(*options->fullscreenSwitch()));
  ASSERT_TRUE(Fullscreen());
  EXPECT_TRUE(options->fullscreenSwitch()->isSelected());
  EXPECT_FALSE(options->windowSwitch()->isSelected());

  // The restarted game's own start-up window messages are delivered before anything is checked, as
  // in the scenario's set-up.
  RestartGame();
  Deliver(8);
  EXPECT_TRUE(Fullscreen());
  EXPECT_FLOAT_EQ(profile().getMusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(profile().getSoundVolume(), 0.75f);
  options = OpenOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_FLOAT_EQ(options->musicSlider()->GetValue(), 0.25f);
  EXPECT_FLOAT_EQ(options->soundSlider()->GetValue(), 0.75f);
  EXPECT_TRUE(options->fullscreenSwitch()->isSelected());
  // Switching back to a window must also outlast a second restart, so the saved mode is not stuck
  // on full screen.
  ClickAt(At(*options->windowSwitch()));
  EXPECT_FALSE(Fullscreen());

  RestartGame();
  Deliver(8);
  EXPECT_FALSE(Fullscreen());
}

// What a new player sets before they have a name is theirs once they give
// one: the name field of "play" makes their profile.
TEST_F(OptionsDialogTest, AFirstPlayersSettingsGoWithTheNameTheyGive) {
  // The logos are passed first so that the options open from the main menu, before any profile has
  // a name.
  ClickThroughTheLogos();
  Play(kFrameTime);
  OptionsDialog* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  // Music: one step down from 0.5 gives 0.25. Sound: up to 0.75, then down twice to 0.25. Both end
  // at 0.25, which the named profile must carry.
  ClickAt(At(*options->musicDownButton()));
  ClickAt(At(*options->soundUpButton()));
  ClickAt(At(*options->soundDownButton()));
  ClickAt(At(*options->soundDownButton()));
  ClickAt(At(*options->fullscreenSwitch()));
  ClickAt(At(*options->okButton()));
  ASSERT_TRUE(Fullscreen());

  const HUDMainMenu* menu = Top<HUDMainMenu>();
  ASSERT_NE(menu, nullptr);
  // "play" without a profile asks for a name; the field already holds an offered name ending in
  // '1'.
  ClickListButton(*menu, u"play");
  Play(kFrameTime);
  const HUDModalInput* name = Top<HUDModalInput>();
  ASSERT_NE(name, nullptr);
  const base::WString offered = name->text();
  EXPECT_EQ(offered.back(), u'1') << "the first name offered";
  // Accepting the offered name unchanged creates the profile, which must then hold what was set
  // before it existed.
  ClickListButton(*name, u"ok");
  Play(kFrameTime);
  ASSERT_EQ(profile().getDisplayName(), offered);
  EXPECT_FLOAT_EQ(profile().getMusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(profile().getSoundVolume(), 0.25f);
  EXPECT_TRUE(profile().getFullscreen());

  RestartGame();
  Deliver(8);
  EXPECT_EQ(profile().getDisplayName(), offered);
  EXPECT_TRUE(Fullscreen());
  EXPECT_FLOAT_EQ(profile().getMusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(profile().getSoundVolume(), 0.25f);
}

// One screen setup for the window switch: monitor is the only monitor the platform reports, frame
// is the border drawn round the window, and refused says whether the switch must keep full screen.
struct WindowSwitchCase {
  const char* name;
  platform::MonitorBounds monitor;
  platform::WindowFrame frame;
  bool refused;
};

class WindowSwitchTest : public OptionsDialogTest, public ::testing::WithParamInterface<WindowSwitchCase> {};

// The window the switch asks for is the whole design with the frame the
// window manager draws round it: where that does not fit the screen's free
// area, the switch only explains, and the options stay as they were.
TEST_P(WindowSwitchTest, TheWindowSwitchExplainsWhereTheFramedWindowDoesNotFit) {
  const WindowSwitchCase& c = GetParam();
  OptionsDialog* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  // The game is first put in full screen and restarted under the overridden monitor and frame, so
  // the switch below is tried from full screen on that screen. The overrides are set before
  // RestartGame so the new start reads them.
  ClickAt(At(*options->fullscreenSwitch()));
  platform::OverrideMonitors(std::vector<platform::MonitorBounds>{c.monitor});
  platform::OverrideWindowFrame(c.frame);
  RestartGame();
  Deliver(8);
  ASSERT_TRUE(Fullscreen());
  options = OpenOptions();
  ASSERT_NE(options, nullptr);
  // When refused, the window stays full screen and a message box appears; otherwise the window
  // opens and its switch shows as selected.
  ClickAt(At(*options->windowSwitch()));
  EXPECT_EQ(Fullscreen(), c.refused);
  TMessageBox* message = TopDialog<TMessageBox>();
  if (!c.refused) {
    EXPECT_EQ(message, nullptr);
    EXPECT_TRUE(options->windowSwitch()->isSelected());
    return;
  }
  // The refusal box holds the localized IllegalResolutionMessage text and a single button; closing
  // it returns to the still open options, with full screen still selected.
  ASSERT_NE(message, nullptr);
  const base::WString why = LocalStrings::Instance()->getString(u"IllegalResolutionMessage");
  EXPECT_EQ(ShownTextHolding(*message->GetLayer(), why), why) << "the player is told why";
  ASSERT_NE(message->firstButton(), nullptr);
  EXPECT_EQ(message->secondButton(), nullptr);
  ClickAt(At(*message->firstButton()));
  EXPECT_EQ(TopDialog<OptionsDialog>(), options) << "the options stay open below";
  EXPECT_TRUE(options->fullscreenSwitch()->isSelected());
}

// The same laptop screen is refused with a frame and accepted without one, so only the frame's
// size decides the outcome.
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowSwitchTest,
    ::testing::Values(
        WindowSwitchCase{"TooSmallForTheWindow", {0, 0, 1024, 600, 0, 0, 1024, 560, true}, {}, true},
        WindowSwitchCase{
            "ALaptopScreenWithAWindowManager", {0, 0, 1366, 768, 0, 0, 1366, 768, true}, {1, 1, 20, 1}, true},
        WindowSwitchCase{"ALaptopScreenWithoutAWindowManager", {0, 0, 1366, 768, 0, 0, 1366, 768, true}, {}, false}),
    testing_support::RowName());

// Like WindowSwitchCase, plus the mode the restarted game starts in before Alt+Enter.
struct AltEnterCase {
  const char* name;
  platform::MonitorBounds monitor;
  platform::WindowFrame frame;
  bool startsFullScreen;
  bool refused;
};

class AltEnterTest : public OptionsDialogTest, public ::testing::WithParamInterface<AltEnterCase> {
 protected:
  // Alt+Enter as the keyboard gives it: Enter while Alt is held.
  void AltEnter() {
    // Both Enter events carry the left Alt modifier, as a real keyboard reports them; Alt is then
    // released without a modifier. The posted events are delivered and the game settles before any
    // check.
    testing_support::PostKey(WindowId(), SDL_SCANCODE_LALT, true, false, KMOD_LALT);
    testing_support::PostKey(WindowId(), SDL_SCANCODE_RETURN, true, false, KMOD_LALT);
    testing_support::PostKey(WindowId(), SDL_SCANCODE_RETURN, false, false, KMOD_LALT);
    testing_support::PostKey(WindowId(), SDL_SCANCODE_LALT, false);
    Deliver(4);
    Play(kSettleSeconds);
  }
};

// Alt+Enter while the options are open: the switches show the mode it gave,
// and a click on the one shown selected keeps that mode, in the game and in
// the profile. Where the window would not fit, Alt+Enter says so in the
// words of the window switch.
TEST_P(AltEnterTest, TheOptionsShowTheModeAltEnterLeftAndTheirSwitchKeepsIt) {
  const AltEnterCase& c = GetParam();
  OptionsDialog* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  if (c.startsFullScreen) ClickAt(At(*options->fullscreenSwitch()));
  platform::OverrideMonitors(std::vector<platform::MonitorBounds>{c.monitor});
  platform::OverrideWindowFrame(c.frame);
  RestartGame();
  Deliver(8);
  ASSERT_EQ(Fullscreen(), c.startsFullScreen);
  options = OpenOptions();
  ASSERT_NE(options, nullptr);

  AltEnter();
  // Alt+Enter flips the mode unless it is refused. Full screen and refused: true == true, so it
  // stays full. Windowed and not refused: false == false, so it goes full. Full screen and not
  // refused: true == false, so it becomes a window.
  const bool fullScreen = c.startsFullScreen == c.refused;
  ASSERT_EQ(Fullscreen(), fullScreen);
  EXPECT_EQ(options->fullscreenSwitch()->isSelected(), fullScreen);
  EXPECT_EQ(options->windowSwitch()->isSelected(), !fullScreen);
  TMessageBox* message = TopDialog<TMessageBox>();
  if (c.refused) {
    ASSERT_NE(message, nullptr);
    const base::WString why = LocalStrings::Instance()->getString(u"IllegalResolutionMessage");
    EXPECT_EQ(ShownTextHolding(*message->GetLayer(), why), why) << "the player is told why";
    // The refusal uses the window switch's message box; closing it must return to the same options
    // dialog, not close it.
    ClickAt(At(*message->firstButton()));
    EXPECT_EQ(TopDialog<OptionsDialog>(), options) << "the options stay open below";
  } else {
    EXPECT_EQ(message, nullptr);
  }

  // Clicking the switch that is already selected must not flip the mode back, and it writes the
  // current mode into the profile.
  ClickAt(At(fullScreen ? *options->fullscreenSwitch() : *options->windowSwitch()));
  EXPECT_EQ(Fullscreen(), fullScreen);
  EXPECT_EQ(options->fullscreenSwitch()->isSelected(), fullScreen);
  EXPECT_EQ(profile().getFullscreen(), fullScreen);
}

// The wide screen fits the framed window in both directions; the laptop screen, with the same
// frame, is the case the rows expect to be refused.
constexpr platform::MonitorBounds kWideScreen{0, 0, 1920, 1080, 0, 0, 1920, 1040, true};
constexpr platform::MonitorBounds kLaptopScreen{0, 0, 1366, 768, 0, 0, 1366, 768, true};

INSTANTIATE_TEST_SUITE_P(
    Screens, AltEnterTest,
    ::testing::Values(AltEnterCase{"FromAWindowToFullScreen", kWideScreen, {1, 1, 20, 1}, false, false},
                      AltEnterCase{"FromFullScreenToAWindow", kWideScreen, {1, 1, 20, 1}, true, false},
                      AltEnterCase{"RefusedWhereTheFramedWindowDoesNotFit", kLaptopScreen, {1, 1, 20, 1}, true, true}),
    testing_support::RowName());

// Two clicks do not toggle the flag back off, and it is still set once the dialog is closed with
// OK and opened again.
TEST_F(OptionsDialogTest, TheDebugButtonTurnsTheDebugKeysOnForGood) {
  OptionsDialog* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  ClickAt(At(*options->debugButton()));
  ClickAt(At(*options->debugButton()));
  EXPECT_TRUE(game().getMap()->debugKeysEnabled);
  ClickAt(At(*options->okButton()));
  EXPECT_EQ(TopDialog<OptionsDialog>(), nullptr);
  ASSERT_NE(OpenOptions(), nullptr);
  EXPECT_TRUE(game().getMap()->debugKeysEnabled);
}

TEST_F(OptionsDialogTest, TheDialogFindsEveryLayerItReadsAndIsPictured) {
  // The log is recorded from before the dialog is built so that any missing layer or slider part
  // it reports can be found.
  RecordLog();
  OptionsDialog* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(Logged(u"stopped building")) << "a layer is missing";
  EXPECT_FALSE(Logged(u"Slider")) << "a slider layer or effect is missing";
  // The pointer rests on OK for the settle time so the saved picture shows its hover look.
  Hover(At(*options->okButton()));
  Play(kSettleSeconds);
  SaveWindow("options_dialog.png");
}

// The game on a copy of its data whose options layout the case changes: the
// rest of the data is linked, not copied.
struct LayoutCase {
  const char* name;
  // Changes the layer list; the layers keep their places in the atlas.
  void (*patch)(tinyxml2::XMLElement& layers);
  // Text the dialog must log for this layout.
  const char16_t* logged;
  // Whether the dialog still builds a sound slider from the patched layout.
  bool hasSoundSlider;
};

class OptionsLayoutTest : public OptionsDialogTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  // The data tree is rebuilt in a temporary folder: every top-level entry except "kp" is linked,
  // "kp" is a real folder whose entries except "options" are linked, and "options" is copied so
  // that its layers.xml can be patched without touching the source data.
  void SetUp() override {
    const fs::path source = LF_GAME_DATA_ROOT;
    const fs::path root = data_.Path();
    fs::create_directory(root / "kp");
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().filename() != "kp") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(source / "kp"))
      if (entry.path().filename() != "options")
        fs::create_directory_symlink(entry.path(), root / "kp" / entry.path().filename());
    fs::copy(source / "kp/options", root / "kp/options", fs::copy_options::recursive);
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile((root / "kp/options/layers.xml").c_str()), tinyxml2::XML_SUCCESS);
    // The patch is saved before the base set-up starts the game, so the game reads the patched
    // layout. A failed assertion here returns early and the game is never started.
    GetParam().patch(*layers.RootElement());
    ASSERT_EQ(layers.SaveFile((root / "kp/options/layers.xml").c_str()), tinyxml2::XML_SUCCESS);
    OptionsDialogTest::SetUp();
    RecordLog();
  }

  // Points the game at the temporary tree instead of the built data.
  std::string DataPath() const override { return data_.Path().string(); }

  // Owns the temporary folder for the whole life of the fixture, so the links and the copy outlive
  // the game that reads them.
  testing_support::TempFolder data_;
};

// Returns the first direct child whose name attribute equals the given name exactly, or nullptr
// when none does.
tinyxml2::XMLElement* Layer(tinyxml2::XMLElement& layers, const std::string& name) {
  for (tinyxml2::XMLElement* layer = layers.FirstChildElement(); layer; layer = layer->NextSiblingElement())
    if (layer->Attribute("name", name.c_str())) return layer;
  return nullptr;
}

void DropSliders(tinyxml2::XMLElement& layers) {
  // The group folder is the first five characters of the layer name: "sound_bar" gives "sound", so
  // the path is "main_options/sound/sound_bar". A layer that is not found is skipped.
  for (const char* name : {"sound_bar", "sound_begunok", "sound_back", "music_bar", "music_begunok", "music_back"}) {
    const std::string group = std::string(name).substr(0, 5);
    if (tinyxml2::XMLElement* layer = Layer(layers, "main_options/" + group + "/" + name)) layers.DeleteChild(layer);
  }
}

// The sound bar becomes a copy of its thumb's picture.
void BarAsShortAsItsThumb(tinyxml2::XMLElement& layers) {
  tinyxml2::XMLElement* bar = Layer(layers, "main_options/sound/sound_bar");
  const tinyxml2::XMLElement* thumb = Layer(layers, "main_options/sound/sound_begunok");
  if (!bar || !thumb) return;
  // Every attribute of the thumb except its name is copied onto the bar, so the bar takes the
  // thumb's size. When either layer is missing, the layout is left as it was.
  for (const tinyxml2::XMLAttribute* a = thumb->FirstAttribute(); a; a = a->Next())
    if (std::string(a->Name()) != "name") bar->SetAttribute(a->Name(), a->Value());
}

TEST_P(OptionsLayoutTest, WhatTheLayoutLacksIsLoggedAndTheRestWorks) {
  const LayoutCase& c = GetParam();
  OptionsDialog* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(Logged(c.logged));
  EXPECT_EQ(options->soundSlider() != nullptr, c.hasSoundSlider);
  // The step buttons work without the sliders: one step down from 0.5 gives 0.25.
  ClickAt(At(*options->soundDownButton()));
  EXPECT_FLOAT_EQ(profile().getSoundVolume(), 0.25f);
  if (TarnwickSlider* slider = options->soundSlider()) {
    ClickAt(At(*slider));
    // Dragging 100 to the right must leave the thumb at its minimum, since a bar no longer than
    // its thumb leaves it no room to move.
    Drag(At(*slider), At(*slider, 100.0f));
    EXPECT_FLOAT_EQ(slider->thumbX(), slider->thumbMinX()) << "the thumb has nowhere to go";
  }
  SaveWindow(std::string("options_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OptionsLayoutTest,
    ::testing::Values(LayoutCase{"WithoutSliders", DropSliders, u"no bar layer 'main_options/sound/sound_bar'", false},
                      LayoutCase{"BarNoLongerThanItsThumb", BarAsShortAsItsThumb, u"not longer than its thumb", true}),
    testing_support::RowName());

}  // namespace
}  // namespace dialog_test
