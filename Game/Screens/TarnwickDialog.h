#pragma once

#include "Core/Base/WString.h"
#include "Core/Gui/GameControlHelper.h"
#include "Core/Widget/Dialog.h"
#include "Game/GameWindow.h"

namespace layer {
class TextLayer;
}

// One of the game window's fonts for a dialog's texts, uncounted: the game
// window keeps its fonts as long as the game runs.
resource::ResourceHandle<render::Font> DialogFont(GameFont font);

// The base of the widget-layer dialogs over the game: it owns the dialog's
// layout through its layout builder and keeps the controls deaf to the
// mouse while the dialog animates in or out. The keyboard reaches its
// controls too: Tab and the up and down arrows move the focus between them,
// Escape closes the dialog, other keys go to the control in focus.
class TarnwickDialog : public widget::Dialog, public gui::GameControlHelper {
 public:
  TarnwickDialog();

  // 1 when the layout has no layer of that name; otherwise the localised
  // text of the key, centred in the layer's rectangle.
  QLResultEnum addCaption(const base::WString& layerName, const base::WString& key, GameFont font,
                          layer::TextLayer** out);
  // The same for a text already localised.
  QLResultEnum addText(const base::WString& layerName, const base::WString& text, GameFont font,
                       layer::TextLayer** out);

  // False when its layout could not be opened or has no layers: the dialog
  // would show nothing to click.
  bool hasLayout() const { return hasLayout_; }
  // False, and logged, when a picture of its layout could not be read: the
  // dialog would show half drawn.
  bool picturesRead() const;

  QLResultEnum OnShown() override;
  QLResultEnum Hide(bool deleteAfter) override;
  QLResultEnum OnKeyDown(int key) override;

 protected:
  // Opens the layout for this dialog; logged when it is missing or has no
  // layers.
  QLResultEnum openLayout(const base::WString& name);
  // Logs a build that stopped early; the dialog shows what it built.
  QLResultEnum reportBuild(const base::WString& name, QLResultEnum result);

 private:
  // The next control the keyboard can reach, forwards or backwards,
  // wrapping round; the focus is left alone when there is none.
  QLResultEnum moveFocus(bool forwards);

  bool hasLayout_ = false;
};
