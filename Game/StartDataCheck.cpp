#include "Game/StartDataCheck.h"

#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Game/Data/KpSetupTable.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerPosition.h"
#include "Game/Data/UpgradeList.h"
#include "Game/DataCrossReferences.h"
#include "Game/Screens/HUDMainMenu.h"

namespace {

constexpr const char16_t* kMend = u" Reinstalling the game mends it.";

// The files without which no level can be played or nothing said, read as
// their owners read them: the texts, the episodes, the unlocks and the
// Workshop's upgrades.
struct NeededTables {
  NeededTables() : unlocks(player) {
    setup.load();
    upgrades.load(UpgradeList::kPath);
  }

  // The unlock sheet is only asked which levels it has lines for.
  PlayerStandingAt player;
  KpSetupTable setup;
  KpUnlockTable unlocks;
  UpgradeList upgrades;
};

// Whether a file gives what the game needs of it: one that cannot be read
// gives nothing. Empty when each does.
base::WString NeededFileProblem(NeededTables& tables) {
  // Every text the player reads; without them each shows its key.
  if (LocalStrings::Instance()->textsRead() == 0) return DamagedFileText(LocalStrings::kTablePath);
  // The episodes and their levels; without them there is nothing to play.
  if (tables.setup.getEpisodeCount() == 0) return DamagedFileText(KpSetupTable::kSheetPath);
  // The towers each level offers; without them every level would be refused.
  if (tables.unlocks.levels().empty()) return DamagedFileText(KpUnlockTable::kSheetPath);
  // The Workshop's upgrades; without them those the player bought would be
  // gone from every level.
  if (tables.upgrades.upgrades().empty()) return DamagedFileText(UpgradeList::kPath);
  return {};
}

// What one of them names that another lacks.
base::WString CrossReferenceProblem(NeededTables& tables) {
  if (base::WString problem = EpisodesProblem(tables.setup); !problem.empty()) return problem;
  if (base::WString problem = UnlocksProblem(tables.setup, tables.unlocks); !problem.empty()) return problem;
  return TextsProblem(tables.setup, tables.unlocks, tables.upgrades);
}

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
  NeededTables tables;
  read.missing = NeededFileProblem(tables);
  if (read.missing.empty()) read.missing = CrossReferenceProblem(tables);
  if (!read.missing.empty()) return read;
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
  return StartProblemText(u"file " + path + u" is missing or damaged");
}

base::WString StartProblemText(const base::WString& what) { return u"The game's " + what + u"." + kMend; }
