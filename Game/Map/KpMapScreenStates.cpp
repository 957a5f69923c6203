// What a release does on every screen but play: the screens only name the
// button released on, and the screen state says what that name means.

#include <array>
#include <memory>
#include <vector>

#include "Core/Base/LogMessage.h"
#include "Core/Purchase/PurchaseSystem.h"
#include "Framework/GameApplication.h"
#include "Game/Data/DifficultyMode.h"
#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpTutorial.h"
#include "Game/ScreenReturnMarkers.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDIngameMenu.h"
#include "Game/Screens/HUDLevelName.h"
#include "Game/Screens/HUDModalInput.h"
#include "Game/Screens/HUDUnlockMessage.h"
#include "Game/Screens/HardcoreUnlock.h"
#include "Game/Screens/ModalDialogs.h"
#include "Platform/FreedMemory.h"

namespace {

// Whether the HUD hears of the release after the screen acted on it.
constexpr bool kReleaseFollows = true;
constexpr bool kReleaseEnds = false;

// A profile beyond these cannot be made.
constexpr std::size_t kMaxProfiles = 5;
// The first of the ids the unlock table gives when every tower is open.
constexpr int kEveryTowerUnlocked = -1;

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

// False when the catalogue has no such product or the store did not take the
// order; otherwise its answer comes through the purchase results.
bool BuyProduct(const base::WString& name) {
  purchase::PurchaseSystem* store = purchase::PurchaseSystem::Existing();
  purchase::Product* product = store ? store->FindProduct(name) : nullptr;
  if (!product) {
    QL_LOG(u"The store offers no product '%s'\n").AddArg(name);
    return false;
  }
  store->Buy(product, nullptr);
  return product->busy;
}

// The Workshop after a level covers it, and its "return" starts the next
// level or this one again: the level is let go before the Workshop's
// pictures are made.
bool ReleaseOnLevelResult(KpMap& map, const base::WString& name, int, int) {
  HUD& hud = *map.hud;
  if (name == u"done" || name == u"close") {
    map.leaveLevel();
    hud.openShop(1);
    ShopReturnMarker = u"game";
  } else if (name == u"restart") {
    map.restart();
  } else if (name == u"menu") {
    map.leaveLevel();
    hud.openLevelSelect();
  }
  return kReleaseFollows;
}

// Leaving the level asks first; the confirmed message box hands its command
// back to the map. The game stays paused after a resume until the player
// presses play.
bool ReleaseOnPauseMenu(KpMap& map, const base::WString& name, int, int) {
  if (name == u"resume" || name == u"close") {
    if (KpTutorial* tutorial = KpTutorial::forRunningMap()) tutorial->resumeDisplay();
    map.hud->closeTopWindow();
    map.screenState = kScreenPlay;
    return kReleaseEnds;
  }
  if (name == u"restart" || name == u"mmenu" || name == u"levels") {
    ShowMessageBox(u"progress_confirm_text", name);
    return kReleaseEnds;
  }
  if (name == u"options") {
    ShowOptionsDialog();
    return kReleaseEnds;
  }
  return kReleaseFollows;
}

bool ReleaseOnEpisodes(KpMap& map, const base::WString& name, int x, int y) {
  HUD& hud = *map.hud;
  if (name == u"back") {
    hud.closeTopWindow();
    hud.openMainMenu();
    return kReleaseEnds;
  }
  if (name == u"shop") {
    hud.closeTopWindow();
    hud.openShop(0);
    ShopReturnMarker = u"episodes";
    return kReleaseEnds;
  }
  const int episode = hud.itemAt(x, y);
  if (episode != -1 && map.isEpisodeUnlocked(episode)) {
    map.episodeIndex = episode;
    hud.closeTopWindow();
    hud.openLevelSelect();
  }
  return kReleaseFollows;
}

// A release beside the buttons may land on a level's plate.
bool OpenLevelAt(KpMap& map, int x, int y) {
  const int level = map.hud->itemAt(x, y);
  if (level < 0 || !map.profile->isLevelOpen(map.episodeIndex, level, map.difficultyMode)) return kReleaseFollows;
  map.levelIndex = level;
  map.hud->closeTopWindow();
  map.loadLevel();
  return kReleaseEnds;
}

bool ReleaseOnLevelSelect(KpMap& map, const base::WString& name, int x, int y) {
  HUD& hud = *map.hud;
  if (name.empty()) return OpenLevelAt(map, x, y);
  if (name == u"back") {
    hud.closeTopWindow();
    // The hardcore levels lead back to the ordinary ones of the episode.
    if (map.difficultyMode == kHardcoreMode) {
      map.difficultyMode = map.profile->getMode();
      hud.openLevelSelect();
    } else {
      hud.openEpisodeSelect();
    }
    return kReleaseFollows;
  }
  if (name == u"upgrade") {
    hud.closeTopWindow();
    hud.openShop(0);
    ShopReturnMarker = u"levels";
    return kReleaseEnds;
  }
  if (name == u"unlocked_d") {
    hud.closeTopWindow();
    map.difficultyMode = kHardcoreMode;
    hud.openLevelSelect();
    return kReleaseEnds;
  }
  if (name == u"locked_d") {
    hud.showModalMessage(Text(u"HardcoreTitle"), HardcoreLockedMessage(map, map.episodeIndex), kScreenLevelSelect);
    return kReleaseEnds;
  }
  return kReleaseFollows;
}

// Without a profile name the player first names one, and the name input
// returns to the menu.
bool ReleaseOnMainMenu(KpMap& map, const base::WString& name, int, int) {
  HUD& hud = *map.hud;
  const bool play = name == u"play";
  if (play || name == u"shop") {
    if (map.profile->getDisplayName().empty()) {
      map.nameReturnMarker = play ? u"mmenu" : u"shop";
      map.screenState = kScreenProfileCreate;
      hud.openProfileNameInput();
    } else if (play) {
      hud.closeTopWindow();
      hud.openEpisodeSelect();
    } else {
      hud.closeTopWindow();
      hud.openShop(0);
      ShopReturnMarker = u"mmenu";
    }
  } else if (name == u"options") {
    ShowOptionsDialog();
  } else if (name == u"cloze") {
    if (framework::GameApplication* application = framework::GameApplication::Instance()) application->Finish();
  } else if (name == u"profile") {
    hud.closeTopWindow();
    hud.openProfiles();
  }
  return kReleaseFollows;
}

// A shop opened after a level is left through "return_ac" only.
bool ReleaseOnUpgradeShop(KpMap& map, const base::WString& name, int, int) {
  HUD& hud = *map.hud;
  if (name == u"back_ac" || name == u"return_ac") KpTutorial::tell(u"shop_state_changed");
  if (name == u"back_ac") {
    if (ShopReturnMarker == u"mmenu") {
      hud.closeTopWindow();
      hud.openMainMenu();
    } else if (ShopReturnMarker == u"levels") {
      hud.closeTopWindow();
      hud.openLevelSelect();
    } else if (ShopReturnMarker == u"episodes") {
      hud.closeTopWindow();
      hud.openEpisodeSelect();
    }
    return kReleaseEnds;
  }
  if (name == u"gem_shop0" || name == u"gem_shop1") {
    hud.closeTopWindow();
    hud.openGemShop(name == u"gem_shop0" ? u"shop0" : u"shop1");
  } else if (name == u"return_ac") {
    hud.closeTopWindow();
    if (map.levelResultCode == kLevelResultLost)
      map.restart();
    else if (map.levelResultCode == kLevelResultWon)
      hud.nextLevelOrEpisodes();
    map.levelResultCode = kLevelResultNone;
  }
  return kReleaseFollows;
}

bool ReleaseOnUnlockMessage(KpMap& map, const base::WString& name, int, int) {
  if (name != u"ok") return kReleaseFollows;
  if (const auto* message = dynamic_cast<const HUDUnlockMessage*>(map.hud->topWindow()); message && map.profile) {
    std::vector<int> shown;
    for (const HUDUnlockMessage::Icon& icon : message->icons) shown.push_back(icon.id);
    map.profile->noteUnlocksShown(shown);
  }
  map.hud->closeTopWindow();
  map.endUnlockMessage();
  return kReleaseFollows;
}

bool ReleaseOnProfiles(KpMap& map, const base::WString& name, int, int) {
  HUD& hud = *map.hud;
  if (name == u"create") {
    if (map.profile->getProfileNames().size() < kMaxProfiles) {
      map.screenState = kScreenProfileCreate;
      hud.openProfileNameInput();
    } else {
      hud.showModalMessage(Text(u"profiles_error"), Text(u"profiles_maxcount"), kScreenProfiles);
    }
  } else if (name == u"back" || name == u"confirm") {
    hud.closeTopWindow();
    hud.openMainMenu();
  } else if (name == u"rename" && !map.profile->getDisplayName().empty()) {
    map.screenState = kScreenProfileRename;
    hud.openProfileNameInput();
  }
  return kReleaseFollows;
}

// The input made the profile itself on "ok".
bool ReleaseOnProfileCreate(KpMap& map, const base::WString& name, int, int) {
  if (name == u"cancel") LeaveProfileNameInput(map);
  return kReleaseFollows;
}

// The input renamed the profile or left on its own click.
bool ReleaseOnProfileRename(KpMap&, const base::WString&, int, int) { return kReleaseFollows; }

bool ReleaseOnModalMessage(KpMap& map, const base::WString& name, int, int) {
  if (name != u"ok") return kReleaseFollows;
  map.hud->closeTopWindow();
  map.screenState = map.savedScreenState;
  return kReleaseFollows;
}

// The shop's other buttons are named after the gem packs of the catalogue.
bool ReleaseOnGemShop(KpMap& map, const base::WString& name, int, int) {
  HUD& hud = *map.hud;
  if (name.empty()) return kReleaseFollows;
  if (name != u"back_in") {
    BuyProduct(name);
    return kReleaseFollows;
  }
  const base::WString& marker = GemShopReturnMarker;
  if (marker == u"game") {
    hud.closeTopWindow();
    map.screenState = kScreenPlay;
  } else if (marker == u"shop0" || marker == u"shop1") {
    hud.closeTopWindow();
    hud.openShop(marker == u"shop0" ? 0 : 1);
  } else if (marker == u"episodes") {
    hud.closeTopWindow();
    hud.openEpisodeSelect();
  } else if (marker == u"levels") {
    hud.closeTopWindow();
    hud.openLevelSelect();
  }
  return kReleaseFollows;
}

bool ReleaseOnMapGemOffer(KpMap& map, const base::WString& name, int, int) {
  if (name == u"ok") {
    map.hud->closeTopWindow();
    map.hud->openGemShop(u"game");
  } else if (name == u"cancel") {
    map.hud->closeTopWindow();
    map.screenState = kScreenPlay;
  }
  return kReleaseFollows;
}

// The upgrade shop left its own return marker for the gem shop.
bool ReleaseOnShopGemOffer(KpMap& map, const base::WString& name, int, int) {
  if (name == u"ok") {
    map.hud->closeTopWindow();
    map.hud->closeTopWindow();
    map.hud->openGemShop(map.nameReturnMarker);
  } else if (name == u"cancel") {
    map.hud->closeTopWindow();
    map.screenState = kScreenUpgradeShop;
  }
  return kReleaseFollows;
}

// A purchase the store cannot start counts as failed at once: the offer
// stands again, so the player is never left waiting on an answer.
bool ReleaseOnLowLifeOffer(KpMap& map, const base::WString& name, int, int) {
  if (name == u"ok") {
    map.hud->closeTopWindow();
    map.screenState = kScreenHealthPurchase;
    if (!BuyProduct(u"buy_health")) map.offerHealth();
  } else if (name == u"cancel") {
    map.hud->closeTopWindow();
    map.levelLost();
  }
  return kReleaseFollows;
}

bool ReleaseOnBoostShop(KpMap&, const base::WString&, int, int) { return kReleaseFollows; }

bool ReleaseOnUpgradeResetQuestion(KpMap& map, const base::WString& name, int, int) {
  if (name != u"ok" && name != u"cancel") return kReleaseFollows;
  map.hud->closeTopWindow();
  map.screenState = kScreenUpgradeShop;
  if (name == u"cancel") return kReleaseFollows;
  if (UpgradeResetIsFree()) {
    map.resetPremiumPoints();
    map.hud->refreshTopWindow();
  } else {
    BuyProduct(u"reset_premium_points");
  }
  return kReleaseFollows;
}

using ScreenRelease = bool (*)(KpMap& map, const base::WString& name, int x, int y);

struct ScreenHandler {
  int state;
  ScreenRelease release;
};

// The screens without a row (the splash, a level being set up and the wait
// on the store) take the release as it is.
constexpr std::array kScreenHandlers = {
    ScreenHandler{kScreenLevelWon, ReleaseOnLevelResult},
    ScreenHandler{kScreenLevelLost, ReleaseOnLevelResult},
    ScreenHandler{kScreenPauseMenu, ReleaseOnPauseMenu},
    ScreenHandler{kScreenEpisodes, ReleaseOnEpisodes},
    ScreenHandler{kScreenLevelSelect, ReleaseOnLevelSelect},
    ScreenHandler{kScreenMainMenu, ReleaseOnMainMenu},
    ScreenHandler{kScreenUpgradeShop, ReleaseOnUpgradeShop},
    ScreenHandler{kScreenUnlockMessage, ReleaseOnUnlockMessage},
    ScreenHandler{kScreenProfiles, ReleaseOnProfiles},
    ScreenHandler{kScreenProfileCreate, ReleaseOnProfileCreate},
    ScreenHandler{kScreenProfileRename, ReleaseOnProfileRename},
    ScreenHandler{kScreenModalMessage, ReleaseOnModalMessage},
    ScreenHandler{kScreenGemShop, ReleaseOnGemShop},
    ScreenHandler{kScreenMapGemOffer, ReleaseOnMapGemOffer},
    ScreenHandler{kScreenShopGemOffer, ReleaseOnShopGemOffer},
    ScreenHandler{kScreenLowLifeOffer, ReleaseOnLowLifeOffer},
    ScreenHandler{kScreenBoostShop, ReleaseOnBoostShop},
    ScreenHandler{kScreenUpgradeResetQuestion, ReleaseOnUpgradeResetQuestion},
};

}  // namespace

bool KpMap::releaseOnScreen(int x, int y) {
  for (const ScreenHandler& handler : kScreenHandlers)
    if (handler.state == screenState) return handler.release(*this, hud->click(x, y), x, y);
  return kReleaseFollows;
}

void KpMap::openPauseMenu() {
  gameSpeed = 0.0f;
  updateSpeedButtons();
  if (!hud->openScreen(std::make_unique<HUDIngameMenu>(), kScreenPauseMenu)) return;
  if (KpTutorial* tutorial = KpTutorial::forRunningMap()) tutorial->suspendDisplay();
}

void KpMap::onMessageBoxCommand(const base::WString& command) {
  if (command == u"restart") {
    hud->closeTopWindow();
    restart();
  } else if (command == u"mmenu") {
    leaveLevel();
    hud->openMainMenu();
  } else if (command == u"levels") {
    leaveLevel();
    hud->openLevelSelect();
  }
}

// The lesson of the level left stays unfinished; its page and what it held go
// with it, and so does the level, before the menus read the next load's
// picture.
void KpMap::leaveLevel() {
  hud->closeTopWindow();
  if (KpTutorial* tutorial = KpTutorial::forRunningMap()) {
    tutorial->hidePage();
    tutorial->releaseGame();
  }
  letGoOfLevel();
  hud->letClosedScreenGo();
  // The level's memory goes back before the next screen is made: left in the
  // allocator, its holes added up from level to level.
  platform::ReturnFreedMemory();
}

// The unlock message names the towers new on the level, and the banner
// follows when the player closes it; when every tower is open there is
// nothing to name. What the player has read about once is new no more: a
// level played again goes on as after its message, and the lesson that
// waits for the message's end hears of it.
void KpMap::showLevelIntro() {
  std::vector<int> unlocked = unlockTable->getNewUnlocks();
  if (unlocked.empty()) {
    showLevelBanner();
    return;
  }
  if (unlocked.front() == kEveryTowerUnlocked) return;
  if (profile) std::erase_if(unlocked, [this](int id) { return profile->wasUnlockShown(id); });
  if (unlocked.empty()) {
    endUnlockMessage();
    return;
  }
  hud->openUnlockMessage(unlocked);
}

// The lesson on buying a spot may be over already (a bought spot stays
// bought): then the step that follows it hears of the purchase.
void KpMap::endUnlockMessage() {
  screenState = kScreenPlay;
  gameSpeed = 1.0f;
  updateSpeedButtons();
  showLevelBanner();
  KpTutorial* tutorial = KpTutorial::forRunningMap();
  if (!tutorial || !tutorial->isEnabled() || !profile) return;
  const bool spotLessonDone = profile->getTutorialStepState(KpTutorial::kBuySpotStep) == TutorialStep::kDone;
  tutorial->onEvent(spotLessonDone ? u"buildspot_bought" : u"unlock_window_close");
}

void KpMap::showLevelBanner() {
  GameWindow* window = Game::sInstance ? Game::sInstance->gameWindow() : nullptr;
  if (window) window->setBanner(std::make_unique<HUDLevelName>(*this));
}
