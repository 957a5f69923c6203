#include "Game/StartDataCheck.h"

#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Game/Screens/HUDMainMenu.h"

namespace {

constexpr const char16_t* kMend = u" Reinstalling the game mends it.";

}  // namespace

StartData ReadStartData(const base::WString& dataPrefix) {
  file::FileManager* files = file::FileManager::Instance();
  StartData read;
  base::WString remainder;
  const file::Archiver* pack = files->RouteToPack(dataPrefix, remainder);
  if (pack && !pack->IsWhole()) {
    read.missing = u"The game's data file " + files->mounts.at(dataPrefix) + u" is damaged or cannot be read." + kMend;
    return read;
  }
  read.mainMenuLayout.reset(files->OpenImageContainer(HUDMainMenu::kLayout));
  if (!LayoutHasLayers(read.mainMenuLayout.get())) {
    read.mainMenuLayout.reset();
    read.missing = DamagedMainMenuText();
  }
  return read;
}

base::WString DamagedMainMenuText() {
  return base::WString(u"The main menu's layout ") + HUDMainMenu::kLayout + u" is missing or damaged." + kMend;
}

base::WString DamagedFontText(const base::WString& font) {
  return u"The game's font " + font + u" is missing or damaged." + kMend;
}
