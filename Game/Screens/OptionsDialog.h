#pragma once

#include "Core/Widget/Button.h"
#include "Core/Widget/Slider.h"
#include "Game/Screens/TarnwickDialog.h"

class TarnwickButton;
class TarnwickSlider;
class TarnwickSwitchButton;

// The options over the game: music and sound volumes (sliders and steps of a
// quarter), window or full screen, and a button that turns the debug keys
// on. It keeps nothing itself: it shows the sound system's volumes and the
// window's mode, and every change goes straight to them and to the player's
// profile.
class OptionsDialog : public TarnwickDialog, public widget::ButtonListener, public widget::SliderListener {
 public:
  OptionsDialog();
  ~OptionsDialog() override;

  // A control whose layers the layout lacks is left out, which is logged;
  // the rest is built. The first failure is returned.
  QLResultEnum Init() override;
  QLResultEnum OnButtonClick(widget::Button* button) override;
  // Only the committed values are applied.
  QLResultEnum OnSliderChanged(widget::Slider* slider, float value) override;

  // Null when the layout lacked it.
  TarnwickButton* musicDownButton() const { return musicDown_; }
  TarnwickButton* musicUpButton() const { return musicUp_; }
  TarnwickButton* soundDownButton() const { return soundDown_; }
  TarnwickButton* soundUpButton() const { return soundUp_; }
  TarnwickButton* menuButton() const { return menu_; }
  TarnwickButton* okButton() const { return ok_; }
  TarnwickButton* debugButton() const { return debug_; }
  TarnwickSlider* soundSlider() const { return soundSlider_; }
  TarnwickSlider* musicSlider() const { return musicSlider_; }
  TarnwickSwitchButton* windowSwitch() const { return windowSwitch_; }
  TarnwickSwitchButton* fullscreenSwitch() const { return fullscreenSwitch_; }

 private:
  QLResultEnum addCaptions();
  QLResultEnum addButton(TarnwickButton*& slot, const char16_t* normal, const char16_t* over);
  QLResultEnum addButtons();
  QLResultEnum addSliders();
  QLResultEnum addStepButtons();
  QLResultEnum addWindowSwitch();
  QLResultEnum addFullscreenSwitch();
  // The control joins the dialog when its init succeeded; otherwise it is
  // deleted and the slot left empty.
  template <class Control>
  QLResultEnum adopt(Control*& slot, Control* control, QLResultEnum initResult);
  void showVolumes();
  void showScreenMode();
  void onScreenModeChanged(bool windowed);
  void stepVolume(TarnwickSlider* slider, bool music, float step);
  void applyVolume(bool music, float volume);
  void askForScreenMode(bool windowed);

  TarnwickButton* musicDown_ = nullptr;
  TarnwickButton* musicUp_ = nullptr;
  TarnwickButton* soundDown_ = nullptr;
  TarnwickButton* soundUp_ = nullptr;
  TarnwickButton* menu_ = nullptr;
  TarnwickButton* ok_ = nullptr;
  TarnwickButton* debug_ = nullptr;
  TarnwickSlider* soundSlider_ = nullptr;
  TarnwickSlider* musicSlider_ = nullptr;
  TarnwickSwitchButton* windowSwitch_ = nullptr;
  TarnwickSwitchButton* fullscreenSwitch_ = nullptr;
};
