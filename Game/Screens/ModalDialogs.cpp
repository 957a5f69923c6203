#include "Game/Screens/ModalDialogs.h"

void ShowOptionsDialog() {}

void ShowMessageBox(const base::WString&, const base::WString&) {}
