#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Game/ScreenState.h"
#include "Game/Screens/HUDWindow.h"

class HUDMainMenu;
class HUDSpellButton;
class KpMap;
class SpriteAnimState;

// The in-game head-up display (gems, coins, life and waves, the speed and
// pause buttons, the spell buttons and the marker of a selected spell) and
// the manager of every other screen: openers set the map's screen state and
// queue their screen, which joins the window stack at the end of the next
// update. Input goes to the top window; closed windows are deleted by the
// update, never while their own code runs.
class HUD : public HUDWindow {
 public:
  // Made once by the map controller, which owns it, for the layout "kp/ui"
  // unless told another, which a level's load reads (readLevelInterface).
  explicit HUD(KpMap& map, const base::WString& layoutPath = u"kp/ui");
  ~HUD() override;

  void draw(render::Graphics& graphics) override;
  void update(float dt) override;
  void onMouseMove(std::int32_t x, std::int32_t y) override;
  void onMouseUp(std::int32_t x, std::int32_t y) override;
  void onMouseDown(std::int32_t x, std::int32_t y) override;
  void onWheel(std::int32_t delta) override;
  // With a window open, the windows' answer; otherwise -1 for none, the
  // index of a spell button that can be selected, or -2 for any other hit: a
  // spell button that cannot be selected or one of the HUD's own buttons,
  // which never stand for a spell. Only asks: nothing is bought or opened.
  std::int32_t itemAt(std::int32_t x, std::int32_t y) override;
  // With a window open, the name of the top window's button; otherwise that
  // of a selectable spell button (during play only) or of the HUD's own
  // button. A release asks it once, and only here may a hit on a recharging
  // spell button buy its refill or offer the gem shop, so one release buys
  // or offers once.
  base::WString click(std::int32_t x, std::int32_t y) override;
  // Reads the layout of the level's interface (its buttons, counters and
  // spell places) and its font; once, and no menu shows either.
  void readLevelInterface();

  // The screens. Each sets the map's screen state and queues its window
  // through openScreen, which may refuse it.
  void openSplash();
  // The main menu made ahead, or made now; false when it was refused.
  bool openMainMenu();
  // Makes pieces of the main menu ahead, while the logos play: at least one
  // a frame, more while the frame's share of the time the logos leave idle
  // lasts, so that the click that ends the logos finds the menu made and
  // shows it at once.
  void buildMainMenuAhead();
  // Reads what every level's load needs and no menu shows, in the same
  // share of each frame of the menus that lead to a level, once the screen
  // is on screen, so that the click on a level finds it ready: first the
  // checks of the game's own files it goes on without, told as they end,
  // and the level's interface, then on the levels the loading picture,
  // which a level lets go while it plays and the levels after it read
  // again, then the shared sprites a layout at a time, then their atlases a
  // band at a time, then the pictures of the level the player will most
  // likely click.
  void readAheadForLevels();
  // Null before the logos play and once the menu opened.
  const HUDMainMenu* mainMenuAhead() const { return mainMenuAhead_.get(); }
  // False when refused. The screen closed for any of them is let go before
  // their pictures are made, so that the two are never held together, when
  // it is one of the screens on the way to the levels or the Workshop, which
  // can be made again should they be refused. The Workshop after a level
  // (afterLevel 1) leads on to the next level.
  bool openEpisodeSelect();
  bool openLevelSelect();
  bool openShop(std::int32_t afterLevel);
  void openProfiles();
  void openProfileNameInput();
  void openGemShop(const base::WString& returnMarker);
  void openUnlockMessage(const std::vector<std::int32_t>& unlockIds);
  void showModalMessage(const base::WString& caption, const base::WString& message, std::int32_t restoreState);
  void showModalDialog(const base::WString& caption, const base::WString& message, std::int32_t savedState);
  // Over everything, as the game window's modal overlay, not on the stack.
  void showProfileDeletionConfirm();
  void showTutorialCancelConfirm();

  void pushWindow(std::unique_ptr<HUDWindow> window);
  // Queues the window and sets the map's screen state. A window whose layout
  // could not be read is refused instead: the player is told and stays
  // where they were, the screen closed for this one back on top and the
  // state its own. False when refused.
  bool openScreen(std::unique_ptr<HUDWindow> window, std::int32_t state);
  // Takes the top window off the stack at once, without its closed hook; it
  // is deleted at the end of the next update, unless the screen opened in
  // its place is refused.
  void closeTopWindow();
  // Lets the window closeTopWindow took off go at once, and has the device
  // give back the pictures let go with it or before it, so that they never
  // sit beside those of the screen made next. The main menu, the episodes
  // and the level select go, to be made again should the next screen be
  // refused, and so do the pause menu and the result of a level, which
  // nothing brings back once the level is left; any other stays for a
  // refusal to put back.
  void letClosedScreenGo();

  // Every window of the stack and every one waiting to join it goes, without
  // their closed hooks: a level starts on the bare HUD.
  void closeAllWindows();
  void refreshTopWindow();
  HUDWindow* topWindow() const { return windows.empty() ? nullptr : windows.back().get(); }
  // Counts the changes of the top window: the map compares the count of a
  // release with that of its press, so that a release never clicks a window
  // that was not on top when the press began.
  std::uint64_t topWindowChanges() const { return topWindowChanges_; }
  void drawWindows(render::Graphics& graphics, std::int32_t layer);
  void broadcastChar(std::int32_t character);
  void broadcastKeyDown(std::int32_t key);

  // Why no level can be played: the HUD's layout, or a picture of it, could
  // not be read, and play would show no pause, speed or options button.
  // Empty when it was read whole.
  base::WString levelInterfaceProblem() const;

  // A button on the next free spell frame, for a spell unlocked on the level.
  void addSpellButton(std::int32_t spellId);
  // Every spell ready again, without the sparkle.
  void resetSpellButtons();
  // Between levels: the next level adds its own.
  void clearSpellButtons();

  void updateCrystalsText();
  void updateCoinsText();
  void updateManaText();
  void updateWavesText();

  // After a won level: the next level of the episode, or the episodes.
  void nextLevelOrEpisodes();

  std::vector<std::unique_ptr<KpFrameEntry>> spellFrames;
  // Made by the map with the shared sprites.
  std::unique_ptr<SpriteAnimState> spellCastMarker;
  // Set by the tutorial: the upgrade shop is closed, and which play input
  // is blocked.
  std::int32_t blockShop = 0;
  std::int32_t blockUiLevel = 0;
  // What the lesson on screen holds back: fast forward from the first block
  // level and play from the second; the spells at any.
  bool holdsBack(const base::WString& button) const;
  bool holdsSpellsBack() const { return blockUiLevel != 0; }
  // Bottom first; the last is the top window.
  std::vector<std::unique_ptr<HUDWindow>> windows;
  std::vector<std::unique_ptr<HUDWindow>> pendingWindows;
  std::vector<std::unique_ptr<HUDSpellButton>> spellButtons;

 private:
  void loadLayout(const base::WString& layoutPath);
  void deleteClosedWindows();
  void refuseScreen();
  // The strips beside the screens narrower than a wide display, but for the
  // episode select, which carries its own: true, the player told, when they
  // cannot be read and the screen about to be made between them is refused.
  bool refusedForTheSides();
  // Called after every change of the stack.
  void noteTopWindow();
  void readLikelyLevelAhead(std::uint64_t until);

  KpMap& map_;
  base::WString layoutPath_;
  std::unique_ptr<HUDWindow> lastClosedWindow_;
  // The screen let go for the one being made, to be made again should that
  // one be refused; kScreenNone when none was. A Workshop is made again as
  // it was opened.
  std::int32_t remakeState_ = kScreenNone;
  std::int32_t remakeShopMode_ = 0;
  std::unique_ptr<HUDMainMenu> mainMenuAhead_;
  bool spritesReadAhead_ = false;
  bool levelInterfaceRead_ = false;
  // Whether the screen last opened has been drawn.
  bool screenShown_ = false;
  const HUDWindow* lastTopWindow_ = nullptr;
  std::uint64_t topWindowChanges_ = 0;
};
