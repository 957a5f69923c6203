#pragma once

#include "Core/Base/WString.h"
#include "Core/Gui/GameControl.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/ButtonMediator.h"
#include "Game/Screens/FocusableControl.h"

namespace file {
class ImageContainer;
}

// A push button of a dialog: its normal and hover images cross-fade under
// the mouse, and it shrinks slightly while pressed. Enter or Space clicks it
// while it holds the keyboard focus.
class TarnwickButton : public gui::GameControl,
                       public widget::Button,
                       public widget::ButtonMediator,
                       public FocusableControl {
 public:
  TarnwickButton();

  static const widget::WidgetClassType& ClassType();
  const widget::WidgetClassType& GetClassType() const override { return ClassType(); }

  // The layout stays its dialog's. The below layer is drawn beneath the
  // button and ignores the mouse.
  QLResultEnum init(file::ImageContainer* layout, const base::WString& normalImage, const base::WString& overImage,
                    const base::WString& belowLayer);

  QLResultEnum OnUpdate(float dt) override;
  QLResultEnum ShowState(int state) override;
  QLResultEnum OnKeyDown(int key) override;
  bool acceptsFocus() const override { return true; }

  float hoverFade() const { return hoverFade_; }
  float pressFade() const { return pressFade_; }

 private:
  layer::Layer* stateImages_[2] = {};
  float hoverFade_ = 0.0f;
  float pressFade_ = 0.0f;
};
