#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Resource/ResourceHandle.h"
#include "Framework/GameApplication.h"
#include "Game/Data/ProfileVolumes.h"
#include "Game/Screens/SideImages.h"
#include "Game/World/MobShader.h"

class GameWindow;
class KpMap;

namespace file {
class ImageContainer;
}
namespace render {
class Image;
}
namespace widget {
class WidgetListener;
}

// The game's application object: it checks the installation, mounts the
// game's pack, loads the profiles and the start-up window mode, then the
// shared drawing resources; it pauses the sound while the window is inactive,
// draws the side images into the borders of the menu screens and, at exit,
// opens the link of "play.url".
class Game : public framework::GameApplication {
 public:
  // The one game, reached by the game code everywhere; null once it is gone.
  static inline Game* sInstance = nullptr;
  // The ember store's products and prices.
  static constexpr char16_t kCatalogue[] = u"kp/inapp.xml";

  Game();
  ~Game() override;

  // The map controller, made by the root window; null while there is none.
  KpMap* getMap() const;
  // The root window with the shared fonts; the frame manager owns it. Null
  // before the start-up made it.
  GameWindow* gameWindow() const { return gameWindow_; }

  // Both side images of the screen at the edges of the 1024-wide design
  // area, in design space; the menus call it while they draw.
  QLResultEnum drawSideImages(render::Graphics& graphics);
  // Whether the strips the menus but the episode select stand between can be
  // drawn whole, read now. False, logged, when a strip is missing or its
  // picture cannot be read: a screen between them is refused as for a
  // picture of its own, instead of standing between black.
  bool sidesReadWhole();
  // Shows the loading picture at once, outside the frame loop, before a
  // level's load, and lets it go. The picture is read when it is shown, or
  // ahead. Why it could not be read whole, logged; empty when it was.
  base::WString drawLoadingScreen();
  // Fills the loading picture until the clock reads until
  // (platform::ReadCounter), so that a level's load need not. True
  // once it has its pixels, or has none to get.
  bool readLoadingImageAhead(std::uint64_t until);

  // Ends the program as a start without its data does: the player reads the
  // problem in an error box, the log keeps it, the exit code is 1.
  void endForDamagedData(const base::WString& problem);

  // The game's own files it goes on without that could not be read, in the
  // player's words: the first call of a run gives them, every later one
  // none, so that the first main menu tells them once.
  std::vector<base::WString> takeDamagedDataNotices();

  TMobShader* getMobShader() const { return mobShader_.Get(); }
  // The main menu's layout as the start read it; null once taken, or when
  // the start did not read it.
  std::unique_ptr<file::ImageContainer> takeMainMenuLayout();

  QLResultEnum DrawBorders(render::Graphics* graphics) override;
  // Also logs the first frames of the logos and of the main menu.
  void OnFrameShown() override;
  void OnActivate() override;
  void OnDeactivate() override;
  QLResultEnum SwitchScreenMode() override;
  // Alt+Enter that cannot give a window says why, as the options' window
  // switch does.
  QLResultEnum OnModeSwitchKey() override;

  QLResultEnum OnKeyDown(int key) override;
  QLResultEnum OnKeyUp(int key) override;
  QLResultEnum OnChar(char16_t unit) override;

 protected:
  QLResultEnum PreInit() override;
  QLResultEnum PostInit() override;
  // The map moves on through the root window's own update.
  QLResultEnum Update(float) override { return QL_OK; }

  // The map's screen state; nullopt while there is no map.
  virtual std::optional<int> screenState() const;

 private:
  void loadMobShader();
  void loadSideImages();
  void drawBorderSides(render::Graphics& graphics);
  void readWindowMode();
  // What the map does when the player leaves the window during a level.
  void pauseLevel();
  // Keeps the full-screen choice in the player's profile.
  void rememberScreenMode(bool fullscreen);
  void openPlayLink();
  widget::WidgetListener* keyListener() const;

  // The pair for the menus on the night gradient, or the episode select's
  // own while it is the screen shown.
  const SideImages& sidesFor(std::optional<int> state) const;
  SideImages nightSides_;
  resource::ResourceHandle<TMobShader> mobShader_;
  // Read at the first call since the last loading screen; a picture that
  // cannot be read is tried once for each.
  render::Image* loadingImage();
  void presentLoadingScreen(render::Image* picture);

  std::unique_ptr<render::Image> loadingImage_;
  bool loadingImageRead_ = false;
  std::unique_ptr<file::ImageContainer> mainMenuLayout_;
  GameWindow* gameWindow_ = nullptr;
  ProfileVolumes volumes_;
  bool logosShown_ = false;
  bool mainMenuShown_ = false;
  bool damagedDataTold_ = false;
  // From a loading picture to the frame that follows it.
  bool levelFrameDue_ = false;
};
