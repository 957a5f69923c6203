#include "Game/StartDataCheck.h"

#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Game/Data/KpSetupTable.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerPosition.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Screens/HUDMainMenu.h"

namespace {

constexpr const char16_t* kMend = u" Reinstalling the game mends it.";

// The unlock sheet is only asked which levels it has lines for.
class NoPlayer : public PlayerPosition {
 public:
  LevelPlace getCurrentLevel() override { return {}; }
  int getDifficultyMode() override { return 0; }
  LevelPlace getFurthestProgress() override { return {}; }
};

// A file without which no level can be played or nothing said, read as its
// owner reads it: whether it gives what the game needs of it. One that
// cannot be read gives nothing. A row or a text it lacks is not damage: the
// owner goes on without it.
struct NeededFile {
  const char16_t* path;
  bool (*gives)();
};

// Every text the player reads; without them each shows its key.
bool GivesTexts() { return LocalStrings::Instance()->textsRead() > 0; }

// The episodes and their levels; without them there is nothing to play.
bool GivesEpisodes() {
  KpSetupTable setup;
  setup.load();
  return setup.getEpisodeCount() > 0;
}

// The towers each level offers; without them every level would be refused.
bool GivesUnlocks() {
  NoPlayer player;
  return !KpUnlockTable(player).levels().empty();
}

// The Workshop's upgrades; without them those the player bought would be
// gone from every level.
bool GivesUpgrades() {
  UpgradeList upgrades;
  upgrades.load(UpgradeList::kPath);
  return !upgrades.upgrades().empty();
}

constexpr NeededFile kNeededFiles[] = {{LocalStrings::kTablePath, GivesTexts},
                                       {KpSetupTable::kSheetPath, GivesEpisodes},
                                       {KpUnlockTable::kSheetPath, GivesUnlocks},
                                       {UpgradeList::kPath, GivesUpgrades}};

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
  for (const NeededFile& needed : kNeededFiles) {
    if (needed.gives()) continue;
    read.missing = DamagedFileText(needed.path);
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

base::WString DamagedFileText(const base::WString& path) {
  return u"The game's file " + path + u" is missing or damaged." + kMend;
}
