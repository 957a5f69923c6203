/*
 * Builds the options dialog from the layout "kp/options" and keeps it in step with the sound
 * system, the player's profile and the screen mode. Init opens the layout, adds captions, buttons,
 * sliders, step buttons and the two screen-mode switches, then shows the current volumes and mode,
 * reporting the first failure while still building the rest. Clicks and slider moves arrive in
 * OnButtonClick and OnSliderChanged, and slider changes reach applyVolume, which sets both the
 * sound system and the profile. A screen-mode listener added in the constructor and removed in the
 * destructor re-selects the switches on any mode change.
 */
#include "Game/Screens/OptionsDialog.h"

#include <algorithm>

#include "Core/Base/DelegateBindings.h"
#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Sound/SoundSystem.h"
#include "Core/Sound/SoundTags.h"
#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "Framework/ScreenModeListeners.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/ModalDialogs.h"
#include "Game/Screens/TarnwickButton.h"
#include "Game/Screens/TarnwickSlider.h"
#include "Game/Screens/TarnwickSwitchButton.h"

namespace {

constexpr const char16_t* kLayout = u"kp/options";
// Each step button moves a volume by a quarter of its 0 to 1 range: from 0.6 one step up gives
// 0.85, and the next is clamped to 1.
constexpr float kVolumeStep = 0.25f;
constexpr float kSwitchTextSpacing = 2.0f;
// The note under the window switch's caption is drawn at six tenths of the font's size.
constexpr float kWindowNoteScale = 0.6f;
// Of the font's line height: the caption and the note under it both stand
// on the switch's plate.
constexpr float kWindowCaptionRise = 0.8f;
constexpr float kWindowNoteDrop = 0.12f;

// The one plate every plain button is built on, passed to each TarnwickButton's init.
constexpr const char16_t* kButtonPlate = u"buttons/menu/menu_sh";

// Layout layer names for one slider: the bar it slides along, its thumb and the backing put below
// them.
struct SliderLooks {
  const char16_t* bar;
  const char16_t* thumb;
  const char16_t* back;
};
constexpr SliderLooks kSoundSlider{u"main_options/sound/sound_bar", u"main_options/sound/sound_begunok",
                                   u"main_options/sound/sound_back"};
constexpr SliderLooks kMusicSlider{u"main_options/music/music_bar", u"main_options/music/music_begunok",
                                   u"main_options/music/music_back"};

// A non-zero result is a failure and the earlier one is kept, so a later error never hides the
// first: with first QL_OK and next failing, next is returned; with both failing, first is.
QLResultEnum FirstFailure(QLResultEnum first, QLResultEnum next) { return first ? first : next; }

// Null without a running game; Profile is then null too, and volumes reach only the sound system.
KpMap* Map() { return Game::sInstance ? Game::sInstance->getMap() : nullptr; }
PlayerProfile* Profile() {
  KpMap* map = Map();
  return map ? map->profile.get() : nullptr;
}
bool IsWindowed() {
  framework::GameApplication* application = framework::GameApplication::Instance();
  // Without an application or a window the game counts as windowed, so the window switch is the
  // one selected.
  return !application || !application->GetWindow() || application->GetWindow()->IsWindowed();
}

// A text on a switch, in its own space: centred on x, its top at y.
void PlaceSwitchText(layer::TextLayer* text, float y, float scale, float spacing) {
  // A top anchor makes y the text's upper edge, so a positive y puts it below y 0 of the switch.
  text->SetAnchor(render::kAnchorCenter, render::kAnchorTop);
  text->GetFormat().alignment = render::kAlignCenter;
  text->GetFormat().characterSpacing = spacing;
  text->SetScale(scale, scale, 1.0f);
  text->SetPosition(0.0f, y, 0.0f);
  text->SnapToPixel();
}

}  // namespace

// The switches follow the mode however it changes while the dialog is open:
// Alt+Enter, a window manager that came, a display that changed.
OptionsDialog::OptionsDialog() {
  SetName("Options");
  // The delegate calls onScreenModeChanged on this dialog; the destructor removes it under the
  // same key, so no mode change reaches a deleted dialog.
  framework::ScreenModeListeners::Callback callback;
  callback.Reset(new base::MemberDelegate1<OptionsDialog, bool, void>(this, &OptionsDialog::onScreenModeChanged));
  framework::ScreenModeListeners::Add(this, callback);
}

OptionsDialog::~OptionsDialog() {
  framework::ScreenModeListeners::Remove(this);
  base::IgnoreResult(RemoveAll(true, true), "the dialog is going");
}

// The flag passed in is not used; IsWindowed reads the mode again, so both switches follow
// whatever is now in force.
void OptionsDialog::onScreenModeChanged(bool) { showScreenMode(); }

QLResultEnum OptionsDialog::Init() {
  // Without the layout nothing else can be built, so only this failure returns at once; every
  // later step still runs after one fails, and FirstFailure keeps the earliest error for the
  // report.
  if (const QLResultEnum result = openLayout(kLayout)) return result;
  QLResultEnum result = CreateImageLayer(u"title", gui::kLayerMouseIgnored, nullptr, nullptr);
  result = FirstFailure(result, addCaptions());
  result = FirstFailure(result, addButtons());
  result = FirstFailure(result, addSliders());
  result = FirstFailure(result, addStepButtons());
  result = FirstFailure(result, addWindowSwitch());
  result = FirstFailure(result, addFullscreenSwitch());
  // Shown only once every control is built; showVolumes and showScreenMode pass over any slot left
  // null by a failed build.
  showVolumes();
  showScreenMode();
  return reportBuild(kLayout, result);
}

QLResultEnum OptionsDialog::addCaptions() {
  // Each caption puts a localised string on the named layer in the given font; all four are tried
  // even when one fails.
  QLResultEnum result = addCaption(u"main_options/options_title", u"options_OptionsTitle", GameFont::kMain80, nullptr);
  result = FirstFailure(
      result, addCaption(u"main_options/sounds_and_music", u"options_OptionsSounds", GameFont::kMain42b, nullptr));
  result = FirstFailure(result,
                        addCaption(u"main_options/game_type", u"options_OptionsGameType", GameFont::kMain42b, nullptr));
  return FirstFailure(
      result, addCaption(u"main_options/window_type", u"options_OptionsWindowType", GameFont::kMain42b, nullptr));
}

template <class Control>
QLResultEnum OptionsDialog::adopt(Control*& slot, Control* control, QLResultEnum initResult) {
  // A control whose init failed is deleted here and its slot left untouched, so the show and click
  // code that tests the slot passes it by. On success the slot is set before AddChild and keeps
  // the pointer even if AddChild fails.
  if (initResult) {
    delete control;
    return initResult;
  }
  slot = control;
  return AddChild(control);
}

QLResultEnum OptionsDialog::addButton(TarnwickButton*& slot, const char16_t* normal, const char16_t* over) {
  auto* button = new TarnwickButton;
  // Every button is built on the same plate, with its own normal and over images from the layout's
  // folder.
  const QLResultEnum result = button->init(GetFolder(), normal, over, kButtonPlate);
  button->SetButtonListener(this);
  return adopt(slot, button, result);
}

QLResultEnum OptionsDialog::addButtons() {
  QLResultEnum result = addButton(menu_, u"buttons/menu/menu_in", u"buttons/menu/menu_ac");
  result = FirstFailure(result, addButton(ok_, u"buttons/close/ok_in", u"buttons/close/ok_ac"));
  result = FirstFailure(result, addButton(debug_, u"buttons/cheat/cheat_in", u"buttons/cheat/cheat_ac"));
  return FirstFailure(result,
                      addCaption(u"buttons/close/close_caption", u"options_OptionsOk", GameFont::kMain80, nullptr));
}

// Built after the sliders: the keyboard reaches the sliders first.
QLResultEnum OptionsDialog::addStepButtons() {
  QLResultEnum result = addButton(musicDown_, u"buttons/music_dec/b_in", u"buttons/music_dec/b_ac");
  result = FirstFailure(result, addButton(musicUp_, u"buttons/music_inc/b_in", u"buttons/music_inc/b_ac"));
  result = FirstFailure(result, addButton(soundDown_, u"buttons/sound_dec/b_in", u"buttons/sound_dec/b_ac"));
  return FirstFailure(result, addButton(soundUp_, u"buttons/sound_inc/b_in", u"buttons/sound_inc/b_ac"));
}

QLResultEnum OptionsDialog::addSliders() {
  const auto add = [this](TarnwickSlider*& slot, SliderLooks looks) {
    auto* slider = new TarnwickSlider;
    QLResultEnum result = slider->init(GetFolder(), looks.bar, looks.thumb);
    // The backing swallows presses beside the bar.
    if (!result) result = slider->CreateImageLayerBelow(looks.back, gui::kLayerMouseTrapped, nullptr, nullptr);
    slider->SetSliderListener(this);
    return adopt(slot, slider, result);
  };
  // Sound is built before music; the music slider is still tried when the sound one fails.
  const QLResultEnum result = add(soundSlider_, kSoundSlider);
  return FirstFailure(result, add(musicSlider_, kMusicSlider));
}

QLResultEnum OptionsDialog::addWindowSwitch() {
  auto* button = new TarnwickSwitchButton;
  const QLResultEnum result =
      button->init(GetFolder(), u"main_options/window/window_nonselected", u"main_options/window/window_ac",
                   u"main_options/window/window_in", u"main_options/window/window_sh");
  button->SetButtonListener(this);
  // A failed switch returns before its texts. Once adopted the switch belongs to the dialog, so a
  // text that fails later leaves the switch in place without it, and that error is returned.
  if (const QLResultEnum adopted = adopt(windowSwitch_, button, result)) return adopted;
  const resource::ResourceHandle<render::Font> font = DialogFont(GameFont::kMain42c);
  // Without the font the line height is 0, so caption and note both stand at y 0.
  const float lineHeight = font ? font->GetLineAdvance() : 0.0f;
  LocalStrings& strings = *LocalStrings::Instance();
  layer::TextLayer* caption = nullptr;
  layer::TextLayer* note = nullptr;
  if (const QLResultEnum made = button->CreateTextLayer(font, strings.getString(u"options_caption"),
                                                        gui::kLayerMouseIgnored, nullptr, &caption))
    return made;
  if (const QLResultEnum made = button->CreateTextLayer(font, strings.getString(u"options_window_add"),
                                                        gui::kLayerMouseIgnored, nullptr, &note))
    return made;
  // The caption stands above the note rather than across it.
  PlaceSwitchText(caption, -lineHeight * kWindowCaptionRise, 1.0f, 0.0f);
  // With a line height of 40 the caption's top stands at -32 and the note's at 4.8, the note drawn
  // at 0.6 of the font's size.
  PlaceSwitchText(note, lineHeight * kWindowNoteDrop, kWindowNoteScale, kSwitchTextSpacing);
  return QL_OK;
}

QLResultEnum OptionsDialog::addFullscreenSwitch() {
  auto* button = new TarnwickSwitchButton;
  QLResultEnum result = button->init(GetFolder(), u"main_options/fullscreen/fullscreen_nonselected",
                                     u"main_options/fullscreen/fullscreen_ac", u"main_options/fullscreen/main_menu_in",
                                     u"main_options/fullscreen/main_menu_sh");
  button->SetButtonListener(this);
  layer::TextLayer* text = nullptr;
  // The text is made only after a successful init, and spaced and snapped only when its own
  // creation returned QL_OK.
  if (!result)
    result = button->CreateTextLayer(DialogFont(GameFont::kMain42c), LocalStrings::Instance()->getString(u"options_fs"),
                                     gui::kLayerMouseIgnored, nullptr, &text);
  if (!result) {
    text->GetFormat().characterSpacing = kSwitchTextSpacing;
    text->SnapToPixel();
  }
  // Any failure above, in init or in the text, deletes the whole switch through adopt.
  return adopt(fullscreenSwitch_, button, result);
}

// The profile's volumes are the player's; the sound system takes them again
// in case another player's were playing.
void OptionsDialog::showVolumes() {
  // Without a profile the sound system keeps its volumes; either way the sliders then read the
  // sound system, so they show what it holds.
  SoundSystem* sound = SoundSystem::Instance();
  if (PlayerProfile* profile = Profile()) {
    sound->SetMusicVolume(profile->getMusicVolume());
    sound->SetSoundVolume(profile->getSoundVolume());
  }
  if (soundSlider_)
    base::IgnoreResult(soundSlider_->SetValue(sound->GetSoundVolume(), true), "the slider shows what it can");
  if (musicSlider_)
    base::IgnoreResult(musicSlider_->SetValue(sound->GetMusicVolume(), true), "the slider shows what it can");
}

void OptionsDialog::showScreenMode() {
  // Both switches come from one reading of the mode, so exactly one of them is selected when both
  // exist.
  const bool windowed = IsWindowed();
  if (windowSwitch_) windowSwitch_->setSelected(windowed);
  if (fullscreenSwitch_) fullscreenSwitch_->setSelected(!windowed);
}

QLResultEnum OptionsDialog::OnButtonClick(widget::Button* button) {
  // The click sound plays for every button, the closing ones too.
  w4::SoundTags::Instance()->Play(u"simple");
  // Menu and OK both hide the dialog and return what Hide gives.
  if (button == menu_ || button == ok_) return Hide(true);
  if (button == fullscreenSwitch_ || button == windowSwitch_) {
    // The window switch asks for windowed mode, the fullscreen one for full screen.
    askForScreenMode(button == windowSwitch_);
  } else if (button == debug_) {
    // For testing the game by hand; nothing turns them off again.
    if (KpMap* map = Map()) map->debugKeysEnabled = true;
  } else if (button == musicDown_ || button == musicUp_) {
    // Up adds 0.25 and down takes it away; stepVolume clamps the sum.
    stepVolume(musicSlider_, true, button == musicUp_ ? kVolumeStep : -kVolumeStep);
  } else if (button == soundDown_ || button == soundUp_) {
    stepVolume(soundSlider_, false, button == soundUp_ ? kVolumeStep : -kVolumeStep);
  }
  return QL_OK;
}

// Each switch asks for its own mode: a click on the one already in force
// changes nothing, whatever the switches showed. A window that would not fit
// the screen is refused with a word.
void OptionsDialog::askForScreenMode(bool windowed) {
  framework::GameApplication* application = framework::GameApplication::Instance();
  // Nothing changes when the asked mode is already in force or there is no application.
  if (application && windowed != IsWindowed()) {
    if (windowed && application->WindowExceedsScreen()) {
      ShowMessageBox(u"IllegalResolutionMessage");
    } else if (application->SwitchScreenMode() != QL_OK) {
      QL_LOG(u"Options: the screen mode did not change\n");
    }
  }
  // Run in every case, so after a refused or failed change both switches show the mode really in
  // force.
  showScreenMode();
}

// The step starts from what the sound system plays, not from the slider.
void OptionsDialog::stepVolume(TarnwickSlider* slider, bool music, float step) {
  SoundSystem* sound = SoundSystem::Instance();
  // Music at 0.9 stepped up gives 1.15, clamped to 1; at 0.1 stepped down it gives 0.
  const float volume = std::clamp((music ? sound->GetMusicVolume() : sound->GetSoundVolume()) + step, 0.0f, 1.0f);
  if (slider) {
    base::IgnoreResult(slider->CommitValue(volume, true), "this dialog hears the change and applies it");
  } else {
    // Without a slider the volume is applied here directly.
    applyVolume(music, volume);
  }
}

QLResultEnum OptionsDialog::OnSliderChanged(widget::Slider* slider, float value) {
  // A slider that is neither of the two changes nothing; the value reaches applyVolume as it came.
  if (slider == musicSlider_) applyVolume(true, value);
  if (slider == soundSlider_) applyVolume(false, value);
  return QL_OK;
}

// The sound system takes the volume at once; the profile keeps it only when a map with a profile
// exists, so without one the change lasts only in the sound system.
void OptionsDialog::applyVolume(bool music, float volume) {
  SoundSystem* sound = SoundSystem::Instance();
  PlayerProfile* profile = Profile();
  if (music) {
    sound->SetMusicVolume(volume);
    if (profile) profile->setMusicVolume(volume);
  } else {
    sound->SetSoundVolume(volume);
    if (profile) profile->setSoundVolume(volume);
  }
}
