#pragma once

#include <tinyxml2.h>

#include <memory>

#include "Core/App/Application.h"
#include "Core/Base/WString.h"
#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputListener.h"
#include "Core/Widget/DeferredDeleteManager.h"
#include "Framework/ScreenLayout.h"

namespace base {
class ImageInfo;
}

namespace file {
class ImageContainer;
}

namespace input {
class InputWin32;
}

namespace layer {
class ImageLayer;
}

namespace render {
class Graphics;
class Image;
class Render;
class RenderTarget;
}  // namespace render

namespace widget {
class BaseBoard;
class FrameManager;
}  // namespace widget

namespace framework {

class GameWindow;

// The application base of the game: the data root and the per-user folder,
// the log, the window with its renderer laid out on the screen, the frame
// manager that the input reaches, and one frame per pass of the main loop.
class GameApplication : public app::Application,
                        public input::InputListener,
                        public input::CoordConverter,
                        public base::DeferredDeleteManager {
 public:
  // The one object, or null before it is made and after it is gone.
  static GameApplication* Instance() { return instance_; }

  ~GameApplication() override;

  std::vector<base::SingletoneBase*> GetDependencies() override;

  QLResultEnum Init() override;
  // The application task's pass also runs what the audio thread reported and
  // the store's answers.
  QLResultEnum OnUpdate(float dt) override;
  // Fills the border rectangles of the layout.
  virtual QLResultEnum DrawBorders(render::Graphics* graphics);
  // One frame: input, update, frame manager, drawing, present.
  virtual QLResultEnum Tick(float dt);
  // A headless run that plays long stretches of the game as fast as it can
  // draws only every nth frame; everything else still runs every frame.
  void SetFramesPerDraw(int frames) { framesPerDraw_ = frames > 1 ? frames : 1; }
  int GetFramesPerDraw() const { return framesPerDraw_; }
  // After every frame put on screen. The first is logged, so that the log
  // says how long the start took.
  virtual void OnFrameShown();
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  // Toggles windowed and full screen.
  virtual QLResultEnum SwitchScreenMode();
  // The player pressed Alt+Enter.
  virtual QLResultEnum OnModeSwitchKey() { return SwitchScreenMode(); }
  // Lays the window out again once the window manager has framed it.
  QLResultEnum FitWindowToFrame();
  // Lays the screen out again in its mode once the displays have changed.
  QLResultEnum FollowDisplay();
  // Gives the player's window back once the work area leaves room for it.
  QLResultEnum FollowWorkArea();

  // Replaces the main frame by frame, which is pushed from the next frame
  // manager update on; the old one is removed and deleted.
  QLResultEnum SetMainFrame(widget::BaseBoard* frame);
  // Null when the image cannot be loaded.
  std::unique_ptr<render::Image> CreateImage(const base::WString& name, file::ImageContainer* container);
  // A new image layer placed at the image's layout rectangle.
  QLResultEnum CreateImageLayer(const base::WString& name, file::ImageContainer* container, layer::ImageLayer** out,
                                base::ImageInfo* description = nullptr);
  // Whether a window of the widest design size would exceed the work area.
  bool WindowExceedsScreen() const;

  // Through the layout at the window's size of the moment.
  input::Point ToDesign(input::Point window) const override;

  QLResultEnum OnMouseDown(const input::Point& point, int button) override;
  QLResultEnum OnMouseUp(const input::Point& point, int button) override;
  QLResultEnum OnMouseDoubleClick(const input::Point& point, int button) override;
  QLResultEnum OnMouseMove(const input::Point& point) override;
  QLResultEnum OnMouseDrag(const input::Point& point) override;
  QLResultEnum OnMouseWheel(const input::Point& point, int delta) override;
  QLResultEnum OnMouseLeave(const input::Point& point) override;
  QLResultEnum OnKeyDown(int key) override;
  QLResultEnum OnKeyUp(int key) override;
  QLResultEnum OnChar(char16_t unit) override;
  QLResultEnum OnTouchBegin(const input::Touch& touch) override;
  QLResultEnum OnTouchMove(const input::Touch& touch) override;
  QLResultEnum OnTouchEnd(const input::Touch& touch) override;
  QLResultEnum OnTouchCancel(const input::Touch& touch) override;
  QLResultEnum OnMouseCancel(const input::Point& point) override;

  GameWindow* GetWindow() const { return window_.get(); }
  render::Render* GetRender() const;
  widget::FrameManager* GetFrameManager() const { return frameManager_.get(); }
  render::RenderTarget* GetOffscreenTarget() const { return offscreenTarget_.get(); }
  const ScreenLayout& GetLayout() const { return layout_; }
  const DesignSize& GetDesignSize() const { return design_; }
  widget::BaseBoard* GetMainFrame() const { return mainFrame_; }
  const tinyxml2::XMLDocument& GetDialogConfiguration() const { return dialogConfiguration_; }
  // The dialogs' configuration when it is there but could not be read, or
  // the animation it names that could not be loaded, so that the dialogs
  // open without their effects; empty when it was read, or is not there.
  const base::WString& GetUnreadableDialogEffects() const { return unreadableDialogEffects_; }
  // Reads the dialogs' effects ("data/game.xml" and the animations it
  // names), once: before the first dialog is shown, not at the start.
  void ReadDialogEffects();

 protected:
  GameApplication();

  // The game's start-up before the window exists, and after the framework
  // is ready; its per-frame update.
  virtual QLResultEnum PreInit() { return QL_OK; }
  virtual QLResultEnum PostInit() = 0;
  virtual QLResultEnum Update(float dt) = 0;

  // The program was asked to build its packs ("--pack"), not to play.
  bool IsPacking() const;

  // The per-user folder is the user's data folder + maker + "/" + product.
  base::WString makerFolderName_;
  base::WString productFolderName_;
  base::WString windowCaption_;
  DesignSize design_;
  bool windowed_ = true;

 private:
  QLResultEnum StartUp();
  QLResultEnum ChooseDataRoot(base::WString* root) const;
  QLResultEnum OpenUserFolderAndLog();
  QLResultEnum CreateWindowAndRenderer();
  QLResultEnum StartPackScreen();

  void NoteUnreadableDialogEffects(const base::WString& file);
  ScreenEnvironment GetScreenEnvironment() const;
  QLResultEnum ComputeScreenLayout(bool windowed, ScreenSettings* settings);
  QLResultEnum LayOutScreen(bool windowed, bool refuseUnfit);
  void KeepWindowOnScreen(const ScreenEnvironment& environment, app::WindowSize window);
  QLResultEnum MakeOffscreenTarget(const ScreenSettings& settings);
  QLResultEnum DrawFrame();
  void DeleteFrames();
  bool HasArgument(const char16_t* option) const;

  static inline GameApplication* instance_ = nullptr;

  std::unique_ptr<input::InputWin32> input_;
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<render::Render> render_;
  std::unique_ptr<widget::FrameManager> frameManager_;
  std::unique_ptr<render::RenderTarget> offscreenTarget_;
  tinyxml2::XMLDocument dialogConfiguration_;
  base::WString unreadableDialogEffects_;
  bool dialogEffectsRead_ = false;
  ScreenLayout layout_;
  int framesPerDraw_ = 1;
  int framesSinceDraw_ = 0;
  bool frameShown_ = false;
  std::array<float, 4> mainFrameRect_{};
  widget::BaseBoard* mainFrame_ = nullptr;
};

}  // namespace framework
