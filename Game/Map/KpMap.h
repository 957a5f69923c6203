#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/WString.h"
#include "Core/Resource/ResourceHandle.h"
#include "Game/Data/KpSetupTable.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/PlayerPosition.h"
#include "Game/Data/ProfileOwner.h"
#include "Game/ScreenState.h"
#include "Game/World/KpWallet.h"
#include "Game/World/KpWorld.h"
#include "Game/World/WorldClock.h"

namespace render {
class BMFont;
class Font;
class Graphics;
class Image;
class ParticleEmitter;
class RenderTarget;
}  // namespace render

class KpBulletList;
class KpEnemy;
class KpFrameEntry;
class KpMapEffect;
class KpMapImages;
class KpModifier;
class KpParticle;
class KpPopupList;
class KpProto;
class KpTower;
class KpTowerMenu;
class KpWaveEntry;
class KpWaveHints;
class LevelFile;
class LevelLayoutAhead;
class KpProtoLibrary;
class KpRouteBuilder;
class KpSprite;
class KpUnlockTable;
class KpWaves;
class HUD;
class HUDLevelResultWindow;
class HUDSpellButton;
class ParticleEffect;
class PlayerProfile;
class SpellTable;
class SpriteAnimState;
class TowerWorkshopSteps;
class UpgradeList;
struct TPurchaseResult;

// The map controller: the game's central object, made once by the root
// window. It holds the current level, the player's profile and the tables
// read at start, the screen state that the screens set and the input acts
// on, and what the map is drawn with. Game code reaches it through
// Game::getMap, which is valid only once this constructor has returned.
class KpMap : public KpWorld, public ProfileOwner, public PlayerPosition, public WalletListener {
 public:
  KpMap();
  ~KpMap() override;

  // Once per frame with the unscaled frame time; the map applies the game
  // speed, and the world moves in whole steps of the world clock.
  void update(float dt);

  // During a level, leaving the window pauses the game.
  void pauseIfPlaying();
  // Stops the game clock and opens the pause menu.
  void openPauseMenu();

  // Plays the level of episodeIndex and levelIndex in the difficulty mode
  // from its start.
  void loadLevel();
  // Plays the level of levelPath again from its start: the play state, the
  // sheets, the level file, its routes and the episode's music. A level file
  // that no longer reads is refused as loadLevel refuses it.
  void restart();
  // Reads the level file at path into the map. A level that cannot be read,
  // or cannot be played (its links are broken, or none of its units could
  // come), leaves the map empty, not playing, with levelLoadError telling why.
  void parseLevel(const base::WString& path);
  // Lets go of the level's objects, pictures and effects.
  void letGoOfLevel();
  // The shared sprites and what points into them: the interface icons, the
  // popups, the wave hints, the enemy spot and the spell marker. None of the
  // screens before a level shows them, so the menus read them ahead
  // (loadSharedSpritesAhead); a level's load reads at once what they left.
  void loadSharedSprites();
  // A part at a time until the clock reads until (platform::ReadCounter),
  // then their atlases; true once both are done.
  bool loadSharedSpritesAhead(std::uint64_t until);
  // What a level shows and no menu does, read once: the HUD's layout and
  // font, the spells with their icons, and the particle effects with the
  // emitters of the selected spell and speed button. A level's load reads
  // it, the menus ahead of it; the start does not wait for it.
  void readLevelInterface();
  // Stamps the level's roads into bakedBackground, as the screen shows them
  // now.
  void bakeBackground();
  // One frame of the map: the level's scene on the screens over a running
  // level, then on every screen the popups, sprites, particles, the tower
  // menu and the debug views. Nothing before the resources are loaded.
  void draw(render::Graphics& graphics);

  // The player's hand on the map, in design coordinates: a press of the
  // left button, its release and the pointer moving. Nothing happens while
  // the resources or a level load.
  void onPress(int x, int y);
  void onClick(int x, int y);
  void onMove(int x, int y);
  void onWheel(int delta);
  // Shows the HUD's pause, play and fast buttons as active by the game speed.
  void updateSpeedButtons();
  // Short of gems: the game pauses on the question whether to visit the gem
  // shop, captioned by the text of that key. Callers ask first whether the
  // offer is switched on (GemShopOfferActive).
  void offerGemShop(const base::WString& captionKey);
  // A command the player confirmed in a message box: "restart", "mmenu" or
  // "levels".
  void onMessageBoxCommand(const base::WString& command);
  // The player leaves the level for the menus: its top window closes, and
  // what the tutorial's lesson held on the screens is let go.
  void leaveLevel();
  // At a level's start: the towers new on it, or the level's name.
  void showLevelIntro();
  // The player has read the unlock cards: play goes on under the banner.
  void endUnlockMessage();
  // The episode's and the level's name over the game for a moment.
  void showLevelBanner();
  // The first tower standing within 50 of the map point; null for none.
  KpTower* towerAt(int x, int y) const;

  // What the world tells the game: the level ends, life goes down, a group
  // of waves or a moment of the schedule is through.
  void levelWon() override;
  void levelLost();
  void onLifeLost() override;
  void onGroupFinished() override;
  void tellTutorial(const base::WString& event) override;
  void startWaitingLessons() override;
  // The player's upgrades applied to the prototype and to a tower.
  std::unique_ptr<KpProto> upgradedProto(int id) const override;
  void applyUpgrades(KpTower& tower) override;
  void onTowerUpgraded(KpTower& tower) override;
  // Life ran out and the player may buy it back: the game waits on the offer.
  void offerHealth();
  // Credits what the store sold: gem packs and the health of the offer; a
  // failed health purchase makes the offer again. The game stays paused.
  void onPurchaseResult(TPurchaseResult& result);
  void subscribeToPurchases();
  void unsubscribeFromPurchases();
  // The tower commands; a build that cannot be paid returns null.
  KpTower* buildTower(const KpProto& prototype, KpFrameEntry* spotImage);
  void sellTower(KpTower* tower);
  // A tower on the spot, paid or not by the caller; the spot hides under it.
  KpTower* placeTower(const KpProto& prototype, KpFrameEntry& spotImage);
  // The towers the level file puts on its spots ("tower_id"), free.
  void placeLevelTowers();
  // The level's ambient effects.
  void updateMapEffects(float dt);
  // Gives back every gem spent on upgrades.
  void resetPremiumPoints();
  // The waves' schedule as text, for the debug view.
  void drawWaveSchedule(render::Graphics& graphics);
  // The buy-spot command: pays the spot's money and gems, opens it and
  // keeps it bought in the profile. False, and nothing paid, when the money
  // or the gems are short.
  bool buySpot(KpFrameEntry* spotImage);

  // Reads the prototype and setup sheets again; rows of the setup sheet are
  // added or replaced, never removed.
  void loadSheets();

  // The setup sheet's episodes; -1 for an episode without a row.
  int getEpisodeCount() override { return setupTable.getEpisodeCount(); }
  int getLevelCount(int episode) override { return setupTable.getLevelCount(episode); }
  int getHardcoreLevelCount(int episode) override { return setupTable.getHardcoreLevelCount(episode); }
  int getStarsToUnlock(int episode) const { return setupTable.getStarsToUnlock(episode); }
  int getTotalLevelCount() const { return setupTable.getTotalLevelCount(); }
  // The episode has normal levels and the player has its stars.
  bool isEpisodeUnlocked(int episode) override;

  // What the player profile asks of the game.
  int getDifficultyMode() override { return difficultyMode; }
  void setDifficultyMode(int mode) override { difficultyMode = mode; }
  void setWalletGems(int gems) override;
  std::vector<int> getUpgradeIds() override;
  bool isWindowed() override;
  void switchScreenMode() override;
  void loadTutorialState() override;
  void tellSaveFailed(const file::SaveFailure& failure) override;
  void tellLastGoodCopyNotKept(const file::SaveFailure& failure) override;
  void tellSaveNotOnDisk(const file::SaveFailure& failure) override;

  // Where the player stands, for the tower unlocks.
  LevelPlace getCurrentLevel() override { return {episodeIndex, levelIndex}; }
  LevelPlace getFurthestProgress() override;

  // What the wallet reports.
  void onMoneyChanged(int displayedMoney) override;
  void onGemsChanged(int gems) override;

  // The seed of the levels started from now on; 0 gives each level the seed
  // of its place (mode, episode and level), so that every play of a level
  // with the same commands comes to the same end.
  std::uint32_t worldSeed = 0;
  // The level's road decals drawn into an image of their own while a spell
  // is aimed, the only time they glow: made when the aim starts and let go
  // when it ends, since it is as large as the screen. Held as the target it
  // is, since an image is not deleted through its base.
  std::unique_ptr<render::RenderTarget> bakedBackground;
  // The pictures of the level the level select expects the player to
  // choose, read there ahead (HUD::readAheadForLevels); the level's load
  // takes what they read and lets them go.
  std::unique_ptr<LevelLayoutAhead> levelLayoutAhead;
  // The road-decal brush of the layout "kp/ui"; not owned.
  render::Image* brushImage = nullptr;
  // The application's content rectangle at the last bake: x, y, width,
  // height; the glow is placed by x and y.
  std::array<float, 4> bakedViewRect{};
  KpSetupTable setupTable;
  base::WString language = u"en";
  // Update and draw do nothing until the map's own resources are loaded.
  bool resourcesLoaded = false;
  bool sharedSpritesLoaded = false;
  bool levelInterfaceRead = false;
  // The tower menus were drawn once where nobody sees them: the device's
  // pipelines they need stay made for the levels after (RehearseTowerMenus).
  bool towerMenusDrawnAhead = false;
  // The text typed into the profile-name dialog.
  base::WString profileNameInput;
  // Where a modal message returns to when it closes.
  int savedScreenState = kScreenNone;
  int levelResultCode = kLevelResultNone;
  // The build spot the tutorial allows; -1 for any.
  int tutorialSpot = -1;
  bool debugKeysEnabled = false;
  float dropChanceOverride = 0.0f;
  // 0 paused, 1 normal, 2 fast.
  float gameSpeed = 1.0f;
  // The speed the player last chose to play at on this level, 1 or 2: a
  // lesson that stood the game lets it run on at it.
  float chosenSpeed = 1.0f;
  // Where the profile-name dialog returns: "mmenu", "shop" or the profiles.
  base::WString nameReturnMarker;
  // The upgrades of "kp/upgrades.xml".
  std::unique_ptr<UpgradeList> upgrades;
  int screenState = kScreenNone;
  int levelIndex = 0;
  int episodeIndex = 0;
  std::unique_ptr<KpUnlockTable> unlockTable;
  std::unique_ptr<PlayerProfile> profile;
  bool debugShowWaves = false;
  bool debugShowAreas = false;
  // The map-wide upgrades: the share added to the level's budget, and the
  // life added to the start.
  float startBudgetBonus = 0.0f;
  int lifeBonus = 0;
  // Share of a tower's price refunded when it is sold.
  float sellFactor = 0.5f;
  // The level's starting money.
  int budget = 0;
  // Gems of a new profile.
  int startGems = 0;
  // What a tower's level-up pays its tier cost from; nothing adds to it.
  int tierPoints = 0;
  base::WString levelPath;
  // Why the last level could not be opened; empty once one opened. The
  // screens show it and go back to the level select.
  base::WString levelLoadError;
  // Why the loading picture shown before the level could not be read whole;
  // the level is refused for it as for its own pictures.
  base::WString loadingPictureProblem;
  // Marks the selected item.
  std::unique_ptr<render::ParticleEmitter> activeEmitter;
  // Marks the active speed button.
  std::unique_ptr<render::ParticleEmitter> activeButtonEmitter;
  // Images of the layout "kp/ui", not owned.
  render::Image* radiusIcon = nullptr;
  std::map<int, render::Image*> towerIcons;
  render::Image* sellIcon = nullptr;
  render::Image* buyIcon = nullptr;
  render::Image* gemPriceIcon = nullptr;
  std::map<std::string, render::Image*> abilityIcons;
  render::Image* level2Icon = nullptr;
  render::Image* level3Icon = nullptr;
  // Marks the selected enemy.
  std::unique_ptr<SpriteAnimState> enemySpotSprite;
  std::unique_ptr<KpMapImages> mapImages;
  KpSpotList spots;
  // Tower builds and upgrades.
  std::vector<render::ParticleEmitter*> towerEmitters;
  // The spells of "kp/spells_sheet.csv".
  std::unique_ptr<SpellTable> spells;
  // The level's ambient effects; owned.
  std::vector<KpMapEffect*> mapEffects;
  // The radial menu on a spot or a tower; at most one.
  std::unique_ptr<KpTowerMenu> towerMenu;
  // The counters, the speed and spell buttons and every screen.
  std::unique_ptr<HUD> hud;
  // The spell waiting for a release on the map; not owned.
  HUDSpellButton* selectedSpell = nullptr;
  std::string levelImagePath;
  // Applied to the level's point and anchor coordinates as they are read.
  float pointScale = 1.0f;
  // 2 reloads the level on the next update.
  int pendingReload = 0;
  bool reopenRequest = false;
  // 1 while the loading screen shows before a level load, 2 when the next
  // update loads.
  int loadingPhase = 0;

 private:
  // Once the shared layouts are read.
  void takeSharedSprites();
  void loadUiIcons();
  // The world's steps that the frame's game time completes.
  void runWorldSteps(float gameSeconds);
  // The world stopped: a run of frames it fell behind in ends, told whole.
  void endWorldStall();
  // A level starts: the world's clock at zero and its sequence seeded.
  void startWorldClock();
  void takeLevelLayoutAhead();
  // Why the map's pictures cannot be shown whole; empty when they can.
  base::WString loadMapPictures(const LevelFile& file);
  // The level's scene, drawn only on the screens over a running level.
  void drawScene(render::Graphics& graphics);
  void drawTowerMenu(render::Graphics& graphics);
  render::Font* debugTextFont();
  // A release on a screen other than play, by the screen state and the name
  // of the button released on. False when the handling ends without telling
  // the HUD of the release.
  bool releaseOnScreen(int x, int y);
  // The level's end: its result window opens over the stopped world.
  void openLevelResult(std::unique_ptr<HUDLevelResultWindow> window, int state);

  WorldClock worldClock;
  // What the Workshop adds to placed towers, worked out once per tier.
  std::unique_ptr<TowerWorkshopSteps> workshopSteps_;
  // Loaded when the game window has no font for the debug texts.
  resource::ResourceHandle<render::BMFont> debugFont;
  // The HUD's count of top-window changes when the last press began: a
  // release clicks a window only when it is still the one pressed on.
  std::uint64_t topWindowChangesAtPress_ = 0;
  // The last press was on the tower menu's icons or prices: its release is
  // the menu's too, and reaches nothing beneath it.
  bool pressOnMenu_ = false;
  // The last press closed the tower menu: its release opens none, however
  // soon the closing ended, so that a slow click on the menu's own spot or
  // tower closes the menu as a quick one does.
  bool pressClosedMenu_ = false;
};
