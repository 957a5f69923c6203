// The player's hand on the map: presses and releases on the HUD and its
// screens and, during play, on the spell buttons, the wave hints, the
// enemies, the gems, the build spots, the towers and the radial tower menu.

#include <memory>
#include <string>
#include <utility>

#include "Core/Base/SignedText.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/SpellTable.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/KpTowerMenu.h"
#include "Game/Map/KpTutorial.h"
#include "Game/PriceLook.h"
#include "Game/Routes/CurveGeometry.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDSpellButton.h"
#include "Game/World/KpBullet.h"
#include "Game/World/KpBulletList.h"
#include "Game/World/KpEnemy.h"
#include "Game/World/KpPickups.h"
#include "Game/World/KpPopupList.h"
#include "Game/World/KpSprite.h"
#include "Game/World/KpTower.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/KpWaves.h"

namespace {

// A tower within this distance of a point is hit.
constexpr float kTowerHitRadius = 50.0f;
// The spell button that casts at once, without aiming.
constexpr std::int32_t kCastAtOnceButton = 4;
// HUD::itemAt's answer for a release on nothing of the HUD.
constexpr std::int32_t kNoHudItem = -1;

struct MapPoint {
  int x = 0;
  int y = 0;
};

MapPoint MapPointOf(const KpMap& map, int x, int y) {
  return {TruncateToInt((static_cast<float>(x) - map.mapOffsetX) / map.mapScale),
          TruncateToInt((static_cast<float>(y) - map.mapOffsetY) / map.mapScale)};
}

// While the resources or a level load, the pointer does nothing.
bool TakesPointer(const KpMap& map) { return map.resourcesLoaded && map.loadingPhase == 0; }

bool PlayingLevel(const KpMap& map) { return map.screenState == kScreenPlay && map.mapImages; }

// The menu from its opening to the end of its closing; a menu that has
// closed waits only for the drawing to delete it.
KpTowerMenu* ShownMenu(const KpMap& map) {
  return map.towerMenu && map.towerMenu->isOpen ? map.towerMenu.get() : nullptr;
}

// Two coins for every second the player saves, shown where the hint was
// pressed.
void CallNextWave(KpMap& map, int x, int y) {
  KpTutorial::tell(u"wave_forced");
  w4::SoundTags::Instance()->Play(u"simple");
  const int reward = map.waves->callNextWaveEarly();
  if (!map.popups) return;
  KpPopup* popup = map.popups->add(static_cast<float>(x), static_cast<float>(y), KpPopup::kMoney);
  popup->text = base::SignedText(reward, u" ");
}

// The build pays itself or returns null; an unpaid build leaves the menu
// open for another choice.
bool BuildFromMenu(KpMap& map, const KpTowerMenu& menu, int protoId) {
  const KpProto* prototype = map.protos ? map.protos->find(protoId) : nullptr;
  return prototype && map.buildTower(*prototype, menu.spotEntry);
}

// The level-ups first, then the tiers. The tower's level-ups start again
// with its new tier, so its level is cleared only once the tier is paid.
// False when the wallet could not pay.
bool ImproveTower(KpTower& tower, const KpTowerMenu& menu, int itemId) {
  if (tower.prototype && tower.level < tower.prototype->tierUpdates) {
    const int levelBefore = tower.level;
    tower.levelUp();
    return tower.level != levelBefore;
  }
  const int tierBefore = tower.tier;
  tower.upgradeTo(itemId, TruncateToInt(menu.priceOf(itemId)));
  if (tower.tier == tierBefore) return false;
  tower.level = 0;
  return true;
}

// A spot the money pays but the gems do not may send the player to the gem
// shop. False when nothing is offered.
bool OfferGemsForSpot(KpMap& map, const KpFrameEntry& spotEntry) {
  const KpSpot* spot = spotEntry.spot;
  if (!spot || spot->open || map.wallet->money < spot->costGold) return false;
  if (map.wallet->gems >= spot->costReal || !GemShopOfferActive()) return false;
  map.offerGemShop(u"gemShopDialogTitle");
  return true;
}

// A lesson that holds the game keeps the towers it may be about.
bool TutorialLetsSell() {
  KpTutorial* tutorial = KpTutorial::forRunningMap();
  return !tutorial || tutorial->letsSell();
}

// The command of the pressed item; false when the wallet or the lesson
// refused it.
bool RunMenuCommand(KpMap& map, KpTowerMenu& menu, int item) {
  switch (menu.kind) {
    case KpTowerMenu::kBuild: return item <= 0 || BuildFromMenu(map, menu, item);
    case KpTowerMenu::kBuySpot:
      return item <= 0 || map.buySpot(menu.spotEntry) || OfferGemsForSpot(map, *menu.spotEntry);
    case KpTowerMenu::kTower:
    case KpTowerMenu::kLevelUp:
      if (item == KpTowerMenu::kSellId) {
        if (!TutorialLetsSell()) return false;
        map.sellTower(menu.tower);
        return true;
      }
      return item < 0 || !menu.tower || ImproveTower(*menu.tower, menu, item);
    default: return true;
  }
}

// Every choice closes the menu but one the wallet cannot pay: that menu
// stays open on its red price with the refusal, so the player hears the
// press and sees why nothing came of it.
void PressOnMenu(KpMap& map, KpTowerMenu& menu, MapPoint at) {
  if (RunMenuCommand(map, menu, menu.itemAt(at.x, at.y)))
    menu.close();
  else
    PlayRefusal();
}

bool PickUpGem(KpMap& map, MapPoint at) {
  KpSprite* gem = FindPickupAt(map.gemPickups, static_cast<float>(at.x), static_cast<float>(at.y));
  if (!gem) return false;
  map.wallet->addGems(1);
  gem->state = KpSprite::kPickupCollected;
  return true;
}

// A release on the menu's own spot closes it, one on another spot only
// removes it: the new menu needs another release, as it does after a press
// that closed a menu. While a lesson holds the game, a spot it is not about
// is not there for the player.
void ReleaseOnSpot(KpMap& map, KpFrameEntry& spot, bool mayOpen) {
  KpTutorial* tutorial = KpTutorial::forRunningMap();
  const bool tutorialLets = !tutorial || tutorial->letsOpen(spot);
  if (!tutorialLets && tutorial->holdsMap()) return;
  if (KpTowerMenu* menu = ShownMenu(map)) {
    if (menu->spotEntry == &spot)
      menu->close();
    else
      map.towerMenu.reset();
    return;
  }
  if (!tutorialLets || !mayOpen) return;
  map.towerMenu = std::make_unique<KpTowerMenu>();
  if (spot.spot && !spot.spot->open)
    map.towerMenu->openBuySpotMenu(&spot);
  else
    map.towerMenu->openBuildMenu(0, &spot);
  map.towerMenu->centreX = spot.x + spot.width * 0.5f;
  map.towerMenu->centreY = spot.y + spot.height * 0.5f;
}

// The upgrade lesson is about whichever tower the player opens that its
// menu offers to improve; the menu stands in its place before the lesson
// points into it.
void ReleaseOnTower(KpMap& map, KpTower& tower, bool mayOpen) {
  KpTutorial* tutorial = KpTutorial::forRunningMap();
  if (tutorial && !tutorial->letsOpen(tower)) return;
  if (KpTowerMenu* menu = ShownMenu(map)) {
    if (menu->tower == &tower)
      menu->close();
    else
      map.towerMenu.reset();
    return;
  }
  if (!mayOpen) return;
  map.towerMenu = std::make_unique<KpTowerMenu>();
  map.towerMenu->openTowerMenu(&tower);
  map.towerMenu->centreX = tower.x;
  map.towerMenu->centreY = tower.y;
  if (CheapestImprovement(tower)) KpTutorial::tell(u"tower_select_3");
}

// The tutorial may hold the wave hints back, but for the levels that only
// stop the speed buttons.
bool HintsAllowed(const HUD& hud) { return hud.blockUiLevel == 0 || hud.blockUiLevel == 3; }

// A press on the shown menu's icons or prices, opening, open or closing,
// answers the menu alone: what lies beneath, a wave's face or a unit, never
// hears it, and onMenu says so. Any other press calls the wave when on a
// hint and goes on to pick the live unit under it, unless the HUD answers
// it: a press on a button or a spell button is the player's hand on the
// HUD, and the towers' first target stays as it was, as it does where no
// live unit is; then it closes a shown menu. False when the press ends
// here, without the HUD hearing of it.
bool PressInPlay(KpMap& map, int x, int y, bool& onMenu) {
  const MapPoint at = MapPointOf(map, x, y);
  KpTowerMenu* menu = ShownMenu(map);
  if (menu && menu->covers(at.x, at.y)) {
    onMenu = true;
    PressOnMenu(map, *menu, at);
    return false;
  }
  if (map.waveHints && map.waveHints->hitTest(at.x, at.y)) {
    if (!HintsAllowed(*map.hud)) return false;
    CallNextWave(map, x, y);
  }
  if (map.hud->itemAt(x, y) == kNoHudItem)
    if (KpEnemy* unit = map.waves->enemyAt(static_cast<float>(at.x), static_cast<float>(at.y))) map.selectedUnit = unit;
  if (!menu) return true;
  menu->close();
  return false;
}

// The splash screens leave on a press, not on its release.
void PressOnSplash(KpMap& map, int x, int y) {
  if (map.hud->click(x, y) != u"done") return;
  map.hud->closeTopWindow();
  map.hud->openMainMenu();
}

void CastSpell(KpMap& map, HUDSpellButton& button, float x, float y) {
  if (const SpellDef* def = map.spells->find(button.spellId)) {
    w4::SoundTags::Instance()->Play(SpellTag(button.spellId));
    auto* spell = new KpSpell(map, def->protoId);
    spell->x = x;
    spell->y = y;
    map.bullets->add(spell);
    spell->cast();
  }
  button.startRecharge();
  map.selectedSpell = nullptr;
}

void SelectSpell(KpMap& map, HUDSpellButton& button, int x, int y) {
  map.selectedSpell = &button;
  w4::SoundTags::Instance()->Play(u"simple");
  if (map.activeEmitter) map.activeEmitter->SetPosition(button.x, button.y, 1);
  if (button.index == kCastAtOnceButton)
    CastSpell(map, button, static_cast<float>(x), static_cast<float>(y));
  else if (!map.bakedBackground)
    map.bakeBackground();
}

void SetSpeed(KpMap& map, float speed) {
  map.gameSpeed = speed;
  if (speed > 0.0f) map.chosenSpeed = speed;
  map.updateSpeedButtons();
}

// The highlighted button of the speed in force does nothing.
bool IsHighlightedButton(const base::WString& name) {
  return name == u"pause_btn_ac" || name == u"play_btn_ac" || name == u"options_btn_ac" || name == u"speed_btn_ac";
}

// The HUD's own buttons; the tutorial may hold play and fast back. False for
// a name that is none of them.
bool ReleaseOnHudButton(KpMap& map, const base::WString& name) {
  if (name == u"ok") {
    map.hud->closeTopWindow();
  } else if (name == u"options_btn") {
    map.openPauseMenu();
  } else if (name == u"pause_btn") {
    SetSpeed(map, 0.0f);
  } else if (name == u"play_btn") {
    if (map.hud->holdsBack(name)) return true;
    SetSpeed(map, 1.0f);
    KpTutorial::tell(u"game_play");
  } else if (name == u"speed_btn") {
    if (!map.hud->holdsBack(name)) SetSpeed(map, 2.0f);
  } else {
    return IsHighlightedButton(name);
  }
  return true;
}

enum class SpellRelease {
  kOffTheButtons,
  // A deselection, or a hit on the HUD that stands for no spell.
  kSwallowed,
  kSelected,
};

// A release on a spell button selects it, or deselects it when it was
// selected. Whatever it does, what lies on the map beneath the HUD is not
// reached.
SpellRelease ReleaseOnSpellButtons(KpMap& map, int x, int y) {
  HUD& hud = *map.hud;
  const std::int32_t item = hud.itemAt(x, y);
  if (item == kNoHudItem) return SpellRelease::kOffTheButtons;
  if (map.selectedSpell && map.selectedSpell->index == item) {
    map.selectedSpell = nullptr;
    return SpellRelease::kSwallowed;
  }
  if (hud.holdsSpellsBack() || item < 0 || static_cast<std::size_t>(item) >= hud.spellButtons.size())
    return SpellRelease::kSwallowed;
  SelectSpell(map, *hud.spellButtons[static_cast<std::size_t>(item)], x, y);
  return SpellRelease::kSelected;
}

// The first thing under the release takes it: with a spell aimed, the map
// itself; then a gem, the HUD's buttons, the spell buttons, a spot and a
// tower, which opens a menu where the press closed none. False when the
// handling ends without the HUD hearing of the release.
bool ReleaseInPlay(KpMap& map, int x, int y, bool mayOpenMenu) {
  HUD& hud = *map.hud;
  const MapPoint at = MapPointOf(map, x, y);
  if (map.selectedSpell && hud.itemAt(x, y) == kNoHudItem) {
    CastSpell(map, *map.selectedSpell, (static_cast<float>(x) - map.mapOffsetX) / map.mapScale,
              (static_cast<float>(y) - map.mapOffsetY) / map.mapScale);
    return false;
  }
  if (PickUpGem(map, at)) return false;
  // HUD::click plays the click of a button itself.
  const base::WString name = hud.click(x, y);
  if (!name.empty() && ReleaseOnHudButton(map, name)) return false;
  switch (ReleaseOnSpellButtons(map, x, y)) {
    case SpellRelease::kSwallowed: return false;
    case SpellRelease::kSelected: return true;
    case SpellRelease::kOffTheButtons: break;
  }
  if (KpFrameEntry* spot = map.mapImages->spotAt(at.x, at.y)) {
    ReleaseOnSpot(map, *spot, mayOpenMenu);
    return false;
  }
  KpTower* tower = map.towerAt(at.x, at.y);
  if (!tower) return true;
  const bool menuShown = ShownMenu(map) != nullptr;
  ReleaseOnTower(map, *tower, mayOpenMenu);
  return !menuShown;
}

}  // namespace

void KpMap::onPress(int x, int y) {
  if (!TakesPointer(*this)) return;
  topWindowChangesAtPress_ = hud->topWindowChanges();
  pressOnMenu_ = false;
  pressClosedMenu_ = false;
  hud->onMouseMove(x, y);
  // The skip button lies over the game: what is beneath it is not pressed.
  if (KpTutorial* tutorial = KpTutorial::forRunningMap()) {
    tutorial->onMouseMove(x, y);
    if (tutorial->coversPoint(x, y)) return;
  }
  if (screenState == kScreenSplash)
    PressOnSplash(*this, x, y);
  else if (PlayingLevel(*this)) {
    const bool menuShown = ShownMenu(*this) != nullptr;
    const bool pressGoesOn = PressInPlay(*this, x, y, pressOnMenu_);
    const KpTowerMenu* menu = ShownMenu(*this);
    pressClosedMenu_ = menuShown && (!menu || menu->phase == KpTowerMenu::kClosing);
    if (!pressGoesOn) return;
  }
  hud->onMouseDown(x, y);
}

// The state is read once: what a release does decides by the screen it
// began on, whatever screen its handling opens. A release whose press began
// on another window than the top one clicks nothing.
void KpMap::onClick(int x, int y) {
  if (!TakesPointer(*this)) return;
  if (KpTutorial* tutorial = KpTutorial::forRunningMap(); tutorial && tutorial->onClick(x, y)) return;
  if (hud->topWindowChanges() != topWindowChangesAtPress_) return;
  const bool pressClosedMenu = std::exchange(pressClosedMenu_, false);
  // A press on the menu has done all it does: its release, maybe over a
  // neighbouring spot or tower, neither removes the menu nor opens another.
  if (std::exchange(pressOnMenu_, false)) return;
  const int state = screenState;
  bool tellHud = false;
  if (state == kScreenPlay)
    tellHud = !mapImages || ReleaseInPlay(*this, x, y, !pressClosedMenu);
  else
    tellHud = releaseOnScreen(x, y);
  if (!tellHud) return;
  // The window pressed on may have closed meanwhile: the one now on top
  // never hears of a release it did not see begin.
  if (hud->topWindowChanges() == topWindowChangesAtPress_) hud->onMouseUp(x, y);
  hud->onMouseMove(-1, -1);
}

// The hover follows the design point, while presses hit the menu at the map
// point.
void KpMap::onMove(int x, int y) {
  if (!TakesPointer(*this)) return;
  if (KpTutorial* tutorial = KpTutorial::forRunningMap()) tutorial->onMouseMove(x, y);
  if (KpTowerMenu* menu = ShownMenu(*this)) menu->hoverId = menu->itemAt(x, y);
  hud->onMouseMove(x, y);
}

void KpMap::onWheel(int delta) { hud->onWheel(delta); }

void KpMap::updateSpeedButtons() {
  const struct {
    const char16_t* name;
    bool visible;
  } speedButtons[] = {
      // clang-format off
      {u"play_btn_ac", gameSpeed == 1.0f},  {u"play_btn", gameSpeed != 1.0f},
      {u"speed_btn_ac", gameSpeed == 2.0f}, {u"speed_btn", gameSpeed != 2.0f},
      {u"options_btn_ac", false},           {u"pause_btn_ac", gameSpeed == 0.0f},
      {u"pause_btn", gameSpeed != 0.0f},
      // clang-format on
  };
  for (const auto& button : speedButtons)
    if (KpButtonFrame* frame = hud->findButton(button.name)) frame->visible = button.visible;
  if (!activeButtonEmitter) return;
  const char16_t* active = gameSpeed == 0.0f   ? u"pause_btn_ac"
                           : gameSpeed == 1.0f ? u"play_btn_ac"
                           : gameSpeed == 2.0f ? u"speed_btn_ac"
                                               : nullptr;
  const KpButtonFrame* frame = active ? hud->findButton(active) : nullptr;
  if (frame)
    activeButtonEmitter->SetPosition(frame->x + frame->width * 0.5f, frame->y + frame->height * 0.5f, 1);
  else
    activeButtonEmitter->SetPosition(0.0f, 0.0f, 1);
}

void KpMap::offerGemShop(const base::WString& captionKey) {
  LocalStrings* strings = LocalStrings::Instance();
  hud->showModalDialog(strings->getString(captionKey), strings->getString(u"gemShopDialogText"), kScreenNone);
  screenState = kScreenMapGemOffer;
  gameSpeed = 0.0f;
  updateSpeedButtons();
}

KpTower* KpMap::towerAt(int x, int y) const {
  for (KpTower* tower : towers)
    if (Distance2D(tower->x, tower->y, static_cast<float>(x), static_cast<float>(y)) < kTowerHitRadius) return tower;
  return nullptr;
}
