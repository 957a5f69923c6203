// The dialog controls in the options dialog, as the player works them: the
// same change by the mouse and by the keyboard, presses that must not click,
// the slider's glide to a press on its bar, and the chosen switch that
// cannot be chosen again.

#include <gtest/gtest.h>

#include "Core/Sound/SoundSystem.h"
#include "Framework/GameWindow.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/TarnwickButton.h"
#include "Game/Screens/TarnwickSlider.h"
#include "Game/Screens/TarnwickSwitchButton.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/CaseNames.h"

namespace dialog_test {
namespace {

// Which option control Work operates, and whether by the pointer or by the keys.
enum class Control { kButton, kSwitch, kSlider };
enum class Input { kMouse, kKeyboard };

// What one action should leave behind. The start profile sets both volumes to 0.5 in a window, so
// each field left at 0.5 or false shows the action touched nothing else.
struct ControlCase {
  const char* name;
  Control control;
  Input input;
  float music;
  float sound;
  bool fullscreen;
};

class DialogControlsTest : public DialogScenario {
 protected:
  // Opens the options dialog once the base scenario has started the game. A failed open stops the
  // test here, before options_ is used.
  void SetUp() override {
    DialogScenario::SetUp();
    options_ = OpenOptions();
    ASSERT_NE(options_, nullptr);
  }

  PlayerProfile& profile() { return *game().getMap()->profile; }
  bool Fullscreen() { return !game().GetWindow()->IsWindowed(); }
  TarnwickSlider& sound() { return *options_->soundSlider(); }
  // A point just inside the thumb, 2 design units past its x, from which a press drags it.
  DesignPoint Thumb(TarnwickSlider& slider) { return At(slider, slider.thumbX() + 2.0f); }

  // The sound slider is the default target. By keyboard, Tab first gives the target focus, then
  // one key works it: Left for the slider, Space for the switch, Return for the button. By mouse,
  // the button and switch are clicked and the slider is dragged.
  void Work(Control control, Input input) {
    widget::Widget* target = options_->soundSlider();
    if (control == Control::kButton) target = options_->musicUpButton();
    if (control == Control::kSwitch) target = options_->fullscreenSwitch();
    if (input == Input::kKeyboard) {
      ASSERT_TRUE(FocusWithTab(*options_, *target));
      Key(control == Control::kSlider   ? SDL_SCANCODE_LEFT
          : control == Control::kSwitch ? SDL_SCANCODE_SPACE
                                        : SDL_SCANCODE_RETURN);
      Play(kSettleSeconds);
      return;
    }
    switch (control) {
      case Control::kButton: return ClickAt(At(*options_->musicUpButton()));
      case Control::kSwitch: return ClickAt(At(*options_->fullscreenSwitch()));
      // Dragged 80 units beyond the minimum, the slider should clamp at sound 0.0, while one Left
      // key in the keyboard case steps it down only to 0.4.
      case Control::kSlider:
        // Past the bar's left end: the thumb stops there.
        return Drag(Thumb(sound()), At(sound(), sound().thumbMinX() - 80.0f));
    }
  }

  OptionsDialog* options_ = nullptr;
};

class ControlInputTest : public DialogControlsTest, public ::testing::WithParamInterface<ControlCase> {};

// Reads both the sound system and the profile, so a control that sets one without the other fails.
// The dialog must also stay on top after every case.
TEST_P(ControlInputTest, ChangesWhatTheControlSetsAndNothingElse) {
  const ControlCase& c = GetParam();
  Work(c.control, c.input);
  EXPECT_FLOAT_EQ(SoundSystem::Instance()->GetMusicVolume(), c.music);
  EXPECT_FLOAT_EQ(SoundSystem::Instance()->GetSoundVolume(), c.sound);
  EXPECT_FLOAT_EQ(profile().getMusicVolume(), c.music);
  EXPECT_FLOAT_EQ(profile().getSoundVolume(), c.sound);
  EXPECT_EQ(Fullscreen(), c.fullscreen);
  EXPECT_EQ(TopDialog<OptionsDialog>(), options_) << "the dialog stays open";
}

// From the 0.5 start, the music up button adds 0.25 to reach 0.75 and the switch turns full screen
// on. The slider goes to 0.0 by mouse, or to 0.4 by one key.
INSTANTIATE_TEST_SUITE_P(
    Controls, ControlInputTest,
    ::testing::Values(ControlCase{"ButtonByMouse", Control::kButton, Input::kMouse, 0.75f, 0.5f, false},
                      ControlCase{"ButtonByKeyboard", Control::kButton, Input::kKeyboard, 0.75f, 0.5f, false},
                      ControlCase{"SwitchByMouse", Control::kSwitch, Input::kMouse, 0.5f, 0.5f, true},
                      ControlCase{"SwitchByKeyboard", Control::kSwitch, Input::kKeyboard, 0.5f, 0.5f, true},
                      ControlCase{"SliderByMouse", Control::kSlider, Input::kMouse, 0.5f, 0.0f, false},
                      ControlCase{"SliderByKeyboard", Control::kSlider, Input::kKeyboard, 0.5f, 0.4f, false}),
    testing_support::RowName());

// Deliver(1) hands the press to the button before the pointer moves 200 units below it, so the
// release lands off the button. The music stays at 0.5 and the button returns to its normal look.
TEST_F(DialogControlsTest, APressMovedOffTheButtonBeforeTheReleaseDoesNotClick) {
  const DesignPoint button = At(*options_->musicUpButton());
  Hover(button);
  Post(button, true);
  Deliver(1);
  Hover({button.x, button.y + 200.0f});
  Release({button.x, button.y + 200.0f});
  Play(kSettleSeconds);
  EXPECT_FLOAT_EQ(profile().getMusicVolume(), 0.5f);
  EXPECT_EQ(options_->musicUpButton()->GetVisualState(), widget::kButtonNormal);
}

// The press lands a quarter of the way along the bar, left of the thumb's half-way start. After
// 0.1 s the thumb is still right of the target and the volume is unchanged; once settled, it sits
// within a pixel and the volume is near 0.25.
TEST_F(DialogControlsTest, APressOnTheBarGlidesThereAndCommitsOnceAtTheEnd) {
  TarnwickSlider& slider = sound();
  const float target = slider.thumbMinX() + (slider.thumbMaxX() - slider.thumbMinX()) * 0.25f;
  const DesignPoint press = At(slider, target);
  Hover(press);
  Click(press);
  Play(0.1f);
  EXPECT_FLOAT_EQ(profile().getSoundVolume(), 0.5f) << "not while the thumb glides";
  EXPECT_GT(slider.thumbX(), target);
  Play(kSettleSeconds);
  EXPECT_NEAR(slider.thumbX(), target, 1.0f) << "the press lands on a whole window pixel";
  EXPECT_NEAR(profile().getSoundVolume(), 0.25f, 0.01f);
  EXPECT_NEAR(SoundSystem::Instance()->GetSoundVolume(), 0.25f, 0.01f);
}

// While the button is held past the bar's right end, the thumb stops at its maximum but the volume
// stays 0.5; only the release commits 1.0.
TEST_F(DialogControlsTest, DraggingChangesTheVolumeOnlyWhenTheMouseLetsGo) {
  TarnwickSlider& slider = sound();
  const DesignPoint from = Thumb(slider);
  Hover(from);
  Post(from, true);
  Deliver(1);
  Hover(At(slider, slider.thumbMaxX() + 50.0f));
  Play(0.2f);
  EXPECT_FLOAT_EQ(slider.thumbX(), slider.thumbMaxX()) << "the thumb follows, stopped at the end";
  EXPECT_FLOAT_EQ(profile().getSoundVolume(), 0.5f);
  Release(At(slider, slider.thumbMaxX() + 50.0f));
  EXPECT_FLOAT_EQ(profile().getSoundVolume(), 1.0f);
}

// The window switch starts selected because the profile starts windowed. Clicking it changes
// nothing, and 16 Tabs, as many as FocusWithTab tries, never give it focus.
TEST_F(DialogControlsTest, TheChosenSwitchCannotBeChosenAgainByMouseOrKeyboard) {
  ASSERT_TRUE(options_->windowSwitch()->isSelected());
  ClickAt(At(*options_->windowSwitch()));
  for (int i = 0; i < 16; ++i) {
    EXPECT_NE(options_->GetFocusWidget(), options_->windowSwitch());
    Key(SDL_SCANCODE_TAB);
  }
  EXPECT_FALSE(Fullscreen());
  EXPECT_EQ(TopDialog<OptionsDialog>(), options_) << "no message, no change";
  EXPECT_EQ(options_->windowSwitch()->GetVisualState(), widget::kButtonNormal);
}

// The keys reach the focused control, but only the pointer lights one up.
TEST_F(DialogControlsTest, TheKeyboardFocusLeavesTheLookToThePointer) {
  // Focus by Tab leaves hoverFade at 0; only hovering the pointer drives it to 1.
  TarnwickButton& up = *options_->musicUpButton();
  ASSERT_TRUE(FocusWithTab(*options_, up));
  Play(kSettleSeconds);
  EXPECT_FLOAT_EQ(up.hoverFade(), 0.0f);
  Hover(At(up));
  Play(kSettleSeconds);
  EXPECT_FLOAT_EQ(up.hoverFade(), 1.0f);
}

TEST_F(DialogControlsTest, EscapeClosesTheDialog) {
  Key(SDL_SCANCODE_ESCAPE);
  Play(kSettleSeconds);
  EXPECT_EQ(TopDialog<OptionsDialog>(), nullptr);
}

}  // namespace
}  // namespace dialog_test
