#pragma once

#include "Core/Base/WString.h"

// The widget-layer dialogs over the game: each is made, built and pushed on
// the frame manager as a modal frame at the end of the current dispatch.
// Whatever its build did, the dialog is pushed, with the controls built so
// far; one whose layout cannot be read is not pushed. Nothing happens
// without a running game.

// Volumes, window mode and the debug keys.
void ShowOptionsDialog();
// One localised message. With a command it has a cancel and an OK button,
// and OK hands the command to the map controller; without, one OK button
// that only closes it.
void ShowMessageBox(const base::WString& messageKey, const base::WString& command = {});
// A message already localised, with one OK button.
void ShowMessageText(const base::WString& text);
// A screen or dialog the player asked for cannot be shown: its files are
// damaged.
void ShowUnreadableScreenMessage();
