#pragma once

#include "Core/Base/WString.h"
#include "Core/Gui/GameControl.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/ButtonMediator.h"
#include "Game/Screens/FocusableControl.h"

namespace file {
class ImageContainer;
}

// One choice of a dialog's radio-style pair. The selected switch is the
// current choice: it shows its selected image and swallows the mouse, so it
// cannot be clicked; an unselected one grows under the mouse and is clicked
// like a button, or with Enter or Space while it holds the keyboard focus.
class TarnwickSwitchButton : public gui::GameControl,
                             public widget::Button,
                             public widget::ButtonMediator,
                             public FocusableControl {
 public:
  TarnwickSwitchButton();

  static const widget::WidgetClassType& ClassType();
  const widget::WidgetClassType& GetClassType() const override { return ClassType(); }

  QLResultEnum init(file::ImageContainer* layout, const base::WString& unselectedImage, const base::WString& hoverImage,
                    const base::WString& selectedImage, const base::WString& belowLayer);
  // The owner flips it when the choice changes.
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

  QLResultEnum OnUpdate(float dt) override;
  QLResultEnum ShowState(int state) override;
  QLResultEnum OnKeyDown(int key) override;
  bool acceptsFocus() const override { return !selected_; }

  float hoverFade() const { return hoverFade_; }
  float selectedFade() const { return selectedFade_; }

 private:
  layer::Layer* stateImages_[3] = {};
  bool selected_ = false;
  float hoverFade_ = 0.0f;
  float selectedFade_ = 0.0f;
};
